// Labels and handlers of the settings toggles.
#include "menus/SettingsToggles.h"

#include "engine/core/GameObject.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/GameSettings.h"

#include <string>

namespace {

// Builds the toggles' labels and steps the three settings, whose values live in GameSettings and
// are not copied here. A handler reads the current value, writes the opposite or the next one,
// then calls Refresh. Refresh rebuilds all three labels, because the wording of each depends on
// the language this helper reports.
bool Russian() {
    return engine::SystemLanguages::Current() == engine::SystemLanguage::Russian;
}

// Without a caption, rus and eng go unused and the value stands alone, capitalised: "On". With
// one, the value follows in lower case: "Sound: on".
std::string OnOff(const char* rus, const char* eng, bool on, bool caption) {
    if (!caption)
        return Russian() ? (on ? "Вкл" : "Выкл") : (on ? "On" : "Off");
    if (Russian())
        return std::string(rus) + (on ? ": вкл" : ": выкл");
    return std::string(eng) + (on ? ": on" : ": off");
}

std::string LanguageLabel(LanguageChoice choice, bool withCaption) {
    const std::string caption = !withCaption ? "" : Russian() ? "Язык: " : "Language: ";
    switch (choice) {
        case LanguageChoice::Russian:
            return caption + "Русский";  // each language by its own name
        case LanguageChoice::English:
            return caption + "English";
        // Leaves the switch because this wording depends on the caption: "System" alone, but
        // "Language: system" after one.
        case LanguageChoice::System:
            break;
    }
    if (!withCaption)
        return Russian() ? "Системный" : "System";
    return caption + (Russian() ? "системный" : "system");
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text)
        text->text(value);
}

}  // namespace

void SettingsToggles::Start() {
    if (soundButton)
        soundButton->onClick.AddListener([this] { ToggleSound(); });
    if (musicButton)
        musicButton->onClick.AddListener([this] { ToggleMusic(); });
    if (languageButton)
        languageButton->onClick.AddListener([this] { NextLanguage(); });
    Refresh();
}

// Redraws on each enabling, so settings changed while the object was off are picked up.
void SettingsToggles::OnEnable() {
    Refresh();
}

void SettingsToggles::ToggleSound() {
    GameSettings::SoundOn(!GameSettings::SoundOn());
    Refresh();
}

void SettingsToggles::ToggleMusic() {
    GameSettings::MusicOn(!GameSettings::MusicOn());
    Refresh();
}

void SettingsToggles::NextLanguage() {
    const LanguageChoice current = GameSettings::Language();
    // The last branch takes every value other than System and Russian, so English leads back to
    // System.
    const LanguageChoice next = current == LanguageChoice::System    ? LanguageChoice::Russian
                                : current == LanguageChoice::Russian ? LanguageChoice::English
                                                                     : LanguageChoice::System;
    GameSettings::Language(next);
    Refresh();
}

void SettingsToggles::Refresh() {
    SetText(soundText, OnOff("Звук", "Sound", GameSettings::SoundOn(), captions));
    SetText(musicText, OnOff("Музыка", "Music", GameSettings::MusicOn(), captions));
    SetText(languageText, LanguageLabel(GameSettings::Language(), captions));
}
