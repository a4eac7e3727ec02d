// Pause panel layout in reference canvas units (1080×1920, y up): a dimmed screen that takes
// every press, with one column of large buttons in the middle, reachable by either thumb.
#include "scenes/PauseScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/MatchPause.h"
#include "menus/SettingsToggles.h"
#include "scenes/HudWidgets.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {

using engine::Image;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec4;

// Builds the pause button, the dimmed panel and the countdown layer on one canvas and stores
// pointers to them in a MatchPause component. Both layers come from Blocker, and the countdown is
// made last. AddSettingsToggles also works alone: it needs just a parent and puts its component on
// the group it makes. Nothing here hides a layer or binds a press.
constexpr float kColumnWidth = 700;
const Vec4 kDimScreen{0, 0, 0, 0.55f};

// A full-screen layer that takes every press, so nothing below it reacts.
RectTransform& Blocker(const char* name, RectTransform& canvas, Vec4 colour) {
    RectTransform& layer = FillElement(name, canvas);
    // The image keeps its raycastTarget as it comes, unlike those made by Panel; switching it off
    // would let presses reach the match.
    layer.gameObject().AddComponent<Image>().color = colour;
    return layer;
}

void CountdownLayer(RectTransform& canvas, MatchPause& pause) {
    RectTransform& layer = Blocker("PauseCountdown", canvas, {0, 0, 0, 0.25f});
    Image& disc = AddImage("CountdownDisc", layer, {0.5f, 0.55f}, {420, 420}, {0, 0}, engine::Sprite::Circle,
                           {0.08f, 0.1f, 0.16f, 0.85f});
    // Only the disc ignores pointers; the layer behind it still takes the press.
    disc.raycastTarget = false;
    pause.countdownText = &Label(disc.rectTransform(), "3", 260);
    pause.countdownText->gameObject().name = "CountdownText";
    pause.countdownPanel = &layer.gameObject();
}

}  // namespace

SettingsToggles& AddSettingsToggles(RectTransform& parent, float top, float width) {
    // Each of the three rows is 150 high, a 120 button and a gap of 30, so the offsets below run
    // 0, -150, -300 and the last button ends at 420.
    RectTransform& group = Element("Settings", parent, {0.5f, 1}, {width, 3 * 150}, {0, -top});
    auto& settings = group.gameObject().AddComponent<SettingsToggles>();
    const Vec2 size{width, 120};
    // The captions start empty; the component gets pointers to the labels as well as the buttons.
    LabeledButton sound = AddButton("SoundToggle", group, {0.5f, 1}, size, {0, 0}, kGrey, "", 50);
    LabeledButton music = AddButton("MusicToggle", group, {0.5f, 1}, size, {0, -150}, kGrey, "", 50);
    LabeledButton language = AddButton("LanguageToggle", group, {0.5f, 1}, size, {0, -300}, kGrey, "", 50);
    settings.soundButton = &sound.button;
    settings.soundText = &sound.label;
    settings.musicButton = &music.button;
    settings.musicText = &music.label;
    settings.languageButton = &language.button;
    settings.languageText = &language.label;
    return settings;
}

MatchPause& PauseScreen(RectTransform& canvas) {
    // Sits on the canvas rather than on a layer, so that switching a layer off does not switch the
    // component off with it.
    auto& pause = canvas.gameObject().AddComponent<MatchPause>();
    // Between the menu button and the timer: the top right holds the restart button.
    pause.pauseButton = &LocalizedButton("PauseButton", canvas, {0, 1}, {110, 120}, {265, -40}, kGrey, "II", "II", 60);

    RectTransform& layer = Blocker("PausePanel", canvas, kDimScreen);
    Image& box = Panel("PauseBox", layer, {0.5f, 0.5f}, {860, 1320}, {0, 0}, kOpaquePanelColour);
    RectTransform& column = box.rectTransform();
    Localize(AddText("PauseTitle", column, {0.5f, 1}, {kColumnWidth, 130}, {0, -50}, "", 90), "Пауза", "Paused");
    pause.resumeButton = &LocalizedButton("ResumeButton", column, {0.5f, 1}, {kColumnWidth, 150}, {0, -220}, kGreen,
                                          "Продолжить", "Resume", 60);
    pause.restartButton = &LocalizedButton("PauseRestartButton", column, {0.5f, 1}, {kColumnWidth, 150}, {0, -400},
                                           kBlue, "Заново", "Restart", 60);
    pause.menuButton = &LocalizedButton("PauseMenuButton", column, {0.5f, 1}, {kColumnWidth, 150}, {0, -580}, kGrey,
                                        "Меню", "Menu", 60);
    // The Menu button ends at 580 + 150 = 730, so 820 leaves a gap of 90. The last toggle ends at
    // 820 + 420 = 1240, inside the 1320 high box; another button in the column means raising both
    // numbers.
    AddSettingsToggles(column, 820, kColumnWidth);
    pause.pausePanel = &layer.gameObject();

    CountdownLayer(canvas, pause);
    return pause;
}

}  // namespace scenes
