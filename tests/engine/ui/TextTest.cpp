// UI text as drawn: Russian and English through the DejaVu atlas, a visible box for characters
// the font lacks, size following the canvas scale, wrapping and alignment inside the rectangle.
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::RectTransform;
using engine::Text;
using engine::TextAlignment;
using engine::Vec2;
using testing_support::UiFixture;

// Starts inside out, so the first point folded in sets both corners. With no points it stays that
// way and size() is hugely negative, which fails the greater-than checks on it.
struct Box {
    Vec2 min{1e9f}, max{-1e9f};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
};

// Result is in window pixels with y upward. For a single quad, callers pass two iterators in
// braces, which builds a temporary vector of its six vertices.
Box Bounds(const std::vector<engine::UiVertex>& vertices) {
    Box box;
    for (const engine::UiVertex& v : vertices) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
    }
    return box;
}

// The painter's own list, not a copy, and it holds one frame: another Step changes it. Tests
// therefore keep a Box, which is a plain value, when they compare two frames.
const std::vector<engine::UiVertex>& Drawn() {
    return engine::RenderSystem::Get().Painter().Vertices();
}

// A quad is two triangles with no shared vertices, hence six. The scenes here hold one label and
// nothing else that draws.
int Quads() {
    return static_cast<int>(Drawn().size() / 6);
}

// Place centres the rectangle on the canvas, at pixel (270, 480) in the default window, with the
// size in canvas units. The returned pointer is good only while the fixture's scene lives.
Text* AddText(RectTransform& canvas, Vec2 size, std::string_view content) {
    engine::GameObject& object = engine::GameObject::Create("Label", &canvas.transform());
    object.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size);
    Text& text = object.AddComponent<Text>();
    text.text(content);
    return &text;
}

TEST(UiText, RussianAndEnglishLettersAllDraw) {
    struct Case {
        const char* text;
        int glyphs;  // printable characters, spaces left out
    };
    // The second string has seven marks up to the comma and four after the space, 11. The third
    // has four letters, the dash, four for «да» and a one-character ellipsis, 10.
    const Case cases[] = {{"Hello", 5}, {"Привет, мир!", 11}, {"Ёжик — «да»…", 10}};
    for (const Case& c : cases) {
        UiFixture ui;
        ui.Load([&](RectTransform& canvas) { AddText(canvas, {1000, 200}, c.text); });
        EXPECT_EQ(Quads(), c.glyphs) << c.text;
        for (const engine::UiVertex& v : Drawn())
            EXPECT_EQ(v.page, static_cast<float>(engine::UiPage::Font));
    }
    // A quad count cannot tell a real glyph from the placeholder, which takes a quad too, so the
    // font is asked directly.
    EXPECT_TRUE(engine::Font::Default().HasGlyph(U'Ж'));
    EXPECT_TRUE(engine::Font::Default().HasGlyph(U'—'));
}

TEST(UiText, UnknownCharacterDrawsAVisiblePlaceholder) {
    UiFixture ui;
    ui.Load([&](RectTransform& canvas) { AddText(canvas, {1000, 200}, "a中b"); });
    EXPECT_FALSE(engine::Font::Default().HasGlyph(U'中'));
    EXPECT_EQ(Quads(), 3) << "the missing character still takes a quad";
    // Quads follow the order of the text, so vertices 6 to 11 belong to the second character.
    const Box middle = Bounds({Drawn().begin() + 6, Drawn().begin() + 12});
    EXPECT_GT(middle.size().x, 2);
    EXPECT_GT(middle.size().y, 5);
}

TEST(UiText, SizeFollowsTheCanvasScale) {
    float heights[2];
    const int widths[2] = {540, 1080};
    for (int i = 0; i < 2; ++i) {
        // Multiplying before dividing keeps the integers exact: 540 * 16 / 9 = 960 and 1080 * 16 /
        // 9 = 1920, for canvas scales of 0.5 and 1.
        UiFixture ui(widths[i], widths[i] * 16 / 9);
        ui.Load([&](RectTransform& canvas) { AddText(canvas, {1000, 200}, "Ш")->fontSize = 100; });
        heights[i] = Bounds(Drawn()).size().y;
    }
    // The font size comes to 50 px at scale 0.5 and 100 px at scale 1. The ratio alone would also
    // accept a tiny letter.
    EXPECT_GT(heights[0], 20);
    EXPECT_NEAR(heights[1] / heights[0], 2, 0.02f);
}

TEST(UiText, WrapsInsideItsRectangleAndAligns) {
    UiFixture ui;  // 0.5 px per unit: a 400-unit wide box is 200 px, x 170..370
    Text* text = nullptr;
    ui.Load([&](RectTransform& canvas) {
        text = AddText(canvas, {400, 600}, "Смерч проходит через город и забирает всё");
        text->fontSize = 60;
        text->alignment = TextAlignment::MiddleCenter;
    });
    const Box wrapped = Bounds(Drawn());
    EXPECT_GE(wrapped.min.x, 170);
    EXPECT_LE(wrapped.max.x, 370);
    // The font size of 60 units is 30 px here, so a height above 60 px takes more than one line.
    EXPECT_GT(wrapped.size().y, 60) << "several lines";
    EXPECT_NEAR(wrapped.centre().x, 270, 12);
    EXPECT_NEAR(wrapped.centre().y, 480, 12);

    text->wrap = false;
    text->alignment = TextAlignment::UpperLeft;
    ui.Step();
    const Box line = Bounds(Drawn());
    EXPECT_GT(line.max.x, 370) << "one line runs past the box";
    EXPECT_NEAR(line.min.x, 170, 4);
    // The box is 600 units, or 300 px, high around y 480, which puts its top at 480 + 150 = 630.
    EXPECT_NEAR(line.max.y, 630, 10) << "hangs from the top (y 630)";
}

TEST(UiText, CaretStandsAfterTheLastCharacter) {
    UiFixture ui;
    Text* text = nullptr;
    ui.Load([&](RectTransform& canvas) { text = AddText(canvas, {800, 200}, "Имя"); });
    const Box letters = Bounds(Drawn());
    text->showCaret = true;
    ui.Step();
    // Three letters and the caret, which is painted last. Stopping here on a shorter list keeps
    // end() - 6 within it.
    ASSERT_EQ(Quads(), 4);
    const Box caret = Bounds({Drawn().end() - 6, Drawn().end()});
    EXPECT_GE(caret.min.x, letters.max.x - 1);
    EXPECT_LT(caret.min.x, letters.max.x + 10);
    EXPECT_LE(caret.min.y, letters.min.y + 1);
    EXPECT_GE(caret.max.y, letters.max.y - 1);
}

// A one-line name wider than its place is drawn smaller, then cut with an ellipsis: on screen
// (the 540-pixel-wide window draws half the canvas units) it stays inside its rectangle.
TEST(UiText, AWideLineThatMustFitShrinksThenEndsInAnEllipsis) {
    struct Case {
        const char* text;
        bool fitWidth;
        bool wrap;
        const char* shown;        // nullptr: the text itself
        float smallest, largest;  // of the font size shown, as a share of the font size
    };
    // The shares multiply the size of 50: 0.6 is the floor, 30, and the second row may land
    // between 30 and 49.5. An equal pair below 1 also marks the rows that must end in an ellipsis.
    const Case cases[] = {
        {"Gale", true, false, nullptr, 1, 1},                                    // fits as it is
        {"WWWWWWWWWWWW", true, false, nullptr, 0.6f, 0.99f},                     // a little too wide: smaller
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true, false, nullptr, 0.6f, 0.6f},  // far too wide: cut
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", true, false, nullptr, 0.6f, 0.6f},  // cut between letters
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", false, false, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 1, 1},
        {"WWWW WWWW WWWW WWWW WWWW WWWW", true, true, "WWWW WWWW WWWW WWWW WWWW WWWW", 1, 1},  // wraps instead
    };
    for (const Case& c : cases) {
        UiFixture ui;
        Text* text = nullptr;
        ui.Load([&](RectTransform& canvas) { text = AddText(canvas, {520, 92}, c.text); });
        text->fontSize = 50;
        text->fitWidth = c.fitWidth;
        text->wrap = c.wrap;
        text->alignment = TextAlignment::MiddleLeft;
        // Load has already drawn a frame with the default settings, so shown() is read only after
        // this one.
        ui.Step();
        const Text::Shown& shown = text->shown();
        EXPECT_GE(shown.fontSize, 50 * c.smallest - 1e-3f) << c.text;
        EXPECT_LE(shown.fontSize, 50 * c.largest + 1e-3f) << c.text;
        const std::string original = c.text;
        if (c.shown) {
            EXPECT_EQ(shown.text, c.shown);
        } else if (c.smallest == c.largest && c.largest < 1) {
            // Sizes below are in bytes: the ellipsis is one character but three bytes in UTF-8.
            const std::string ellipsis = "…";
            ASSERT_GT(shown.text.size(), ellipsis.size()) << c.text;
            EXPECT_EQ(shown.text.substr(shown.text.size() - ellipsis.size()), ellipsis) << c.text;
            const std::string kept = shown.text.substr(0, shown.text.size() - ellipsis.size());
            EXPECT_EQ(original.substr(0, kept.size()), kept) << "the start of the name, whole letters: " << c.text;
        } else {
            EXPECT_EQ(shown.text, original);
        }
        // 520 units are 260 px around x 270, so 140 to 400, with a pixel of slack. Rows that do
        // not shrink to fit are not held to this.
        if (c.fitWidth && !c.wrap) {
            const Box drawn = Bounds(Drawn());
            EXPECT_GE(drawn.min.x, 270 - 130 - 1) << c.text;
            EXPECT_LE(drawn.max.x, 270 + 130 + 1) << c.text;
        }
    }
}

}  // namespace
