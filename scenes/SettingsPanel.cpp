// The settings panel in reference canvas units (1080×1920, y up): a dimming holder that takes
// every press, a panel in the upper middle, rows of 150 units.
#include "scenes/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/SettingsToggles.h"
#include "scenes/HudWidgets.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {

constexpr float kRowHeight = 150;
constexpr float kPanelWidth = 940;
constexpr float kPanelHeight = 1100;

}  // namespace

// Builds the panel from the outside in and collects pointers to the parts the caller has to wire
// up. `rows` must be set before the first AddSettingsRow call, which reads it.
SettingsPanel BuildSettingsPanel(engine::RectTransform& canvas) {
    SettingsPanel made;
    engine::RectTransform& holder = FillElement("PrivacyPolicyPanel", canvas);
    holder.gameObject().AddComponent<engine::Image>().color = {0, 0, 0, 0.55f};
    engine::Image& panel =
        Panel("SettingsBox", holder, {0.5f, 0.5f}, {kPanelWidth, kPanelHeight}, {0, 120}, kOpaquePanelColour);
    engine::RectTransform& box = panel.rectTransform();
    Localize(AddText("SettingsTitle", box, {0.5f, 1}, {880, 110}, {0, -30}, "", 72), "Настройки", "Settings");
    // The column is 1100 - 360 = 740 high and starts 170 below the box's top, so it ends 190 above
    // the bottom, just where the close button (50 + 140) begins. Four rows take 600 of it.
    made.rows = &Element("Rows", box, {0.5f, 1}, {860, kPanelHeight - 360}, {0, -170});
    made.panel = &holder.gameObject();
    made.close =
        &LocalizedButton("ClosePrivacyPolicy", box, {0.5f, 0}, {600, 140}, {0, 50}, kGrey, "Закрыть", "Close", 60);
    engine::RectTransform& privacy = AddSettingsRow(made, "PrivacyRow", "Приватность", "Privacy");
    made.privacyPolicy =
        &LocalizedButton("PrivacyPolicyButton", privacy, {1, 0.5f}, {330, 120}, {0, 0}, kBlue, "Открыть", "Open", 50);
    holder.gameObject().SetActive(false);
    return made;
}

// Needs a panel whose `rows` is set. The order of the three toggle() calls below is the order of
// the rows on screen.
void AddSoundAndLanguageRows(SettingsPanel& panel) {
    auto& toggles = panel.rows->gameObject().AddComponent<SettingsToggles>();
    toggles.captions = false;
    // Makes one row with a button at its right end. The button's label starts empty and is handed
    // to SettingsToggles below.
    const auto toggle = [&panel](const char* name, const char* rus, const char* eng) {
        engine::RectTransform& row = AddSettingsRow(panel, std::string(name) + "Row", rus, eng);
        return AddButton(name, row, {1, 0.5f}, {330, 120}, {0, 0}, kGrey, "", 50);
    };
    const LabeledButton sound = toggle("SoundToggle", "Звук", "Sound");
    const LabeledButton music = toggle("MusicToggle", "Музыка", "Music");
    const LabeledButton language = toggle("LanguageToggle", "Язык", "Language");
    toggles.soundButton = &sound.button;
    toggles.soundText = &sound.label;
    toggles.musicButton = &music.button;
    toggles.musicText = &music.label;
    toggles.languageButton = &language.button;
    toggles.languageText = &language.label;
}

engine::RectTransform& AddSettingsRow(SettingsPanel& panel, const std::string& name, const char* rus, const char* eng) {
    // The number of existing children gives the new row's place: the first gets 0, the second
    // -150, the third -300. It is read before Element() adds the row, which would otherwise count
    // itself and land one place too low. Anything else put under `rows` would also take up a
    // place.
    const float top = -kRowHeight * static_cast<float>(panel.rows->transform().childCount());
    engine::RectTransform& row = Element(name, *panel.rows, {0.5f, 1}, {860, kRowHeight}, {0, top});
    // The caption's 500 and a control of 330 leave 30 units free in the row's 860.
    Localize(AddText("Caption", row, {0, 0.5f}, {500, kRowHeight}, {0, 0}, "", 50, engine::TextAlignment::MiddleLeft),
             rus, eng);
    return row;
}

}  // namespace scenes
