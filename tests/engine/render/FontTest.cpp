// Text layout without any GL: glyph coverage of the atlas, wrapping, alignment and the
// placeholder for characters the font lacks.
#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Font;
using engine::TextAlignment;

// Checks the glyph atlas and the text layout as plain data, with nothing drawn. A layout holds
// glyphs with their pen positions and boxes, and lines that point back into the text by byte
// range. Box widths for wrapping are measured with the font itself, so those cases do not hang on
// fixed glyph sizes. Most tests share the default font; the last one builds its own from a path
// that does not exist.
const Font& DefaultFont() {
    return Font::Default();
}

TEST(Font, BakesLatinCyrillicAndPunctuationIntoTheAtlas) {
    const Font& font = DefaultFont();
    ASSERT_TRUE(font.IsLoaded());
    // U+FFFD has to be a baked glyph of its own, not the box that stands in for missing
    // characters.
    for (char32_t c : {U'A', U'z', U'é', U'Ж', U'я', U'\u2014', U'\u2026', U'\uFFFD'}) {
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<unsigned>(c);
        EXPECT_FALSE(font.Glyph(c).placeholder);
    }
    const auto& g = font.Glyph(U'Ж');
    EXPECT_GT(g.size.x, 10);
    EXPECT_GT(g.uvMax.x, g.uvMin.x);
    // Glyph bitmaps hold ink: the atlas is not empty where 'Ж' lies.
    const auto& pixels = font.AtlasPixels();
    int ink = 0;
    // Texture coordinates run from 0 to 1, so times the atlas size they give texels; the atlas is
    // stored row by row, one value per texel. Texels above 128 count as ink.
    for (int y = int(g.uvMin.y * Font::kAtlasSize); y < int(g.uvMax.y * Font::kAtlasSize); ++y)
        for (int x = int(g.uvMin.x * Font::kAtlasSize); x < int(g.uvMax.x * Font::kAtlasSize); ++x)
            ink += pixels[y * Font::kAtlasSize + x] > 128;
    EXPECT_GT(ink, 40);
}

TEST(Font, UnknownCharactersDrawTheVisibleBox) {
    const Font& font = DefaultFont();
    // The escape takes exactly four hex digits, so the b is a character of its own and the text
    // has three glyphs.
    const auto layout = font.LayoutText("a\u4E2Db", 32);  // a CJK character is not baked
    ASSERT_EQ(layout.glyphs.size(), 3u);
    const auto& box = layout.glyphs[1];
    EXPECT_TRUE(box.placeholder);
    EXPECT_GT(box.max.x - box.min.x, 5);
    EXPECT_GT(box.max.y - box.min.y, 10);
    EXPECT_GT(layout.glyphs[2].penX, box.max.x - 1);  // the box takes room
}

TEST(Font, LayoutScalesWithTheFontSize) {
    const Font& font = DefaultFont();
    const auto small = font.LayoutText("Whirlwind", 16);
    const auto large = font.LayoutText("Whirlwind", 48);
    EXPECT_NEAR(large.size.x, small.size.x * 3, 0.5f);
    EXPECT_NEAR(large.size.y, small.size.y * 3, 0.5f);
    EXPECT_EQ(small.lines.size(), 1u);
}

TEST(Font, WrapsAtSpacesAndBreaksLongWords) {
    const Font& font = DefaultFont();
    // The pen position where the last glyph starts, so nearly the width of a word and not that of
    // a space. The limit word + space + 5 is therefore about two words, a little too narrow for
    // both with the space between them.
    const float space = font.LayoutText("Tornado ", 32).glyphs.back().penX;
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const float word = font.LayoutText("Tornado", 32).size.x;
    // A width of 0 means no limit. The space at a wrap stays on the line it ends, a newline
    // belongs to neither line, and a newline at the end opens an empty last line. Empty text still
    // has one line.
    const Case cases[] = {
        {"Tornado Tornado", 0, {"Tornado Tornado"}},
        {"Tornado Tornado", word + space + 5, {"Tornado ", "Tornado"}},
        {"Tornado Tornado", word * 2 + space + 1, {"Tornado Tornado"}},
        {"Tornado\nTornado", 0, {"Tornado", "Tornado"}},
        {"Tornado\n", 0, {"Tornado", ""}},
        {"", 0, {""}},
    };
    for (const Case& c : cases) {
        const auto layout = font.LayoutText(c.text, 32, c.maxWidth);
        std::vector<std::string> lines;
        for (const auto& line : layout.lines)
            lines.emplace_back(std::string(c.text).substr(line.byteBegin, line.byteEnd - line.byteBegin));
        EXPECT_EQ(lines, c.lines) << c.text << " at " << c.maxWidth;
        for (const auto& line : layout.lines) {
            if (c.maxWidth > 0) {
                EXPECT_LE(line.width, c.maxWidth) << c.text;
            }
        }
    }
}

TEST(Font, AWordWiderThanTheLineBreaksBetweenCharacters) {
    const Font& font = DefaultFont();
    // Half the word's width forces at least one break inside it.
    const float width = font.LayoutText("Tornado", 32).size.x / 2;
    const auto layout = font.LayoutText("Tornado", 32, width);
    ASSERT_GE(layout.lines.size(), 2u);
    std::string joined;
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, width);
        EXPECT_GT(line.glyphCount, 0u);
        joined += std::string("Tornado").substr(line.byteBegin, line.byteEnd - line.byteBegin);
    }
    // The byte ranges join up again: no character is lost or doubled at a break.
    EXPECT_EQ(joined, "Tornado");
    // Even a box narrower than one glyph keeps one glyph per line instead of looping forever.
    EXPECT_EQ(font.LayoutText("WW", 32, 1).lines.size(), 2u);
}

TEST(Font, AlignsLinesInsideTheBox) {
    const Font& font = DefaultFont();
    const float width = 400;
    struct Case {
        TextAlignment alignment;
        float share;  // of the free room left of the line
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0}, {TextAlignment::MiddleCenter, 0.5f}, {TextAlignment::LowerRight, 1}};
    for (const Case& c : cases) {
        const auto layout = font.LayoutText("Score", 32, width, c.alignment);
        const auto& line = layout.lines[0];
        EXPECT_NEAR(line.offsetX, (width - line.width) * c.share, 0.01f);
        // The pen position already contains the line's offset; adding it again when drawing would
        // shift the text twice.
        EXPECT_NEAR(layout.glyphs[0].penX, line.offsetX, 0.01f);
    }
    // Without a box, a short line is aligned against the widest one.
    const auto centred = font.LayoutText("Tornado Tornado\nGo", 32, 0, TextAlignment::UpperCenter);
    EXPECT_NEAR(centred.lines[1].offsetX, (centred.size.x - centred.lines[1].width) / 2, 0.01f);
    // Lines go down from the top of the block: y is up, so baselines are negative.
    EXPECT_LT(centred.lines[1].baseline, centred.lines[0].baseline);
    EXPECT_NEAR(centred.size.y, 2 * centred.lineHeight, 0.01f);
}

TEST(Font, MissingFontFileLogsAndStillLaysOutBoxes) {
    // Must exist before the font, whose constructor logs the error.
    engine::LogCapture log;
    const Font font("/nonexistent/font.ttf");
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(log.CountErrors(), 1);
    const auto layout = font.LayoutText("Hi", 32);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_TRUE(layout.glyphs[0].placeholder);
}

}  // namespace
