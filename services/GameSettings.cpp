// Stored settings and what applies them: the mixer's buses and the language every text uses.
#include "services/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "hud/UIManager.h"
#include "services/Localizations.h"
#include "services/ProgressStore.h"
#include "services/SaveManager.h"

#include <string>

namespace {

// Keeps the stored settings and the running game in step. Each public setter writes its value
// first and then changes the mixer or the language, while ApplyStored replays what is stored
// without writing. Texts pick their language only when asked, so a language change also walks the
// scene's elements and the HUD.
void RefreshTexts() {
    engine::SceneManager::Get().ForEachObject([](engine::GameObject& object) {
        for (Localizations* element : object.GetComponents<Localizations>())
            element->Switch();
        return true;
    });
    // The HUD's read-outs that take their words from the translation table.
    if (auto* hud = engine::FindObjectOfType<UIManager>()) {
        hud->UpdateScore();
        hud->UpdateDieCountText();
    }
}

}  // namespace

bool GameSettings::SoundOn() {
    return SaveManager::GetKey("SoundOn", 1) != 0;
}

void GameSettings::SoundOn(bool on) {
    progress::Write("SoundOn", on ? 1 : 0);
    // The setting says "on" but the mixer takes "muted", hence the inversion.
    engine::AudioSystem::Get().mixer().SetMuted(engine::AudioBus::Sound, !on);
}

bool GameSettings::MusicOn() {
    return SaveManager::GetKey("MusicOn", 1) != 0;
}

void GameSettings::MusicOn(bool on) {
    progress::Write("MusicOn", on ? 1 : 0);
    engine::AudioSystem::Get().mixer().SetMuted(engine::AudioBus::Music, !on);
}

LanguageChoice GameSettings::Language() {
    const int stored = SaveManager::GetKey("Language", 0);
    // Checked before the cast, so a stored 7 becomes System instead of an enum value without a
    // name.
    if (stored == static_cast<int>(LanguageChoice::Russian) || stored == static_cast<int>(LanguageChoice::English))
        return static_cast<LanguageChoice>(stored);
    return LanguageChoice::System;
}

void GameSettings::Language(LanguageChoice choice) {
    progress::Write("Language", static_cast<int>(choice));
    ApplyLanguage(choice);
    // Must follow ApplyLanguage: Switch asks for the current language again, and would otherwise
    // show the old one.
    RefreshTexts();
}

// "System" leaves the choice empty: the --lang of the command line, else the locale, decides.
void GameSettings::ApplyLanguage(LanguageChoice choice) {
    // A reference, so the assignment below changes the application's own options.
    std::string& chosen = engine::Application::Get().Options().chosenLang;
    chosen = choice == LanguageChoice::Russian ? "ru" : choice == LanguageChoice::English ? "en" : "";
}

void GameSettings::ApplyStored() {
    engine::Mixer& mixer = engine::AudioSystem::Get().mixer();
    mixer.SetMuted(engine::AudioBus::Sound, !SoundOn());
    mixer.SetMuted(engine::AudioBus::Music, !MusicOn());
    // Uses ApplyLanguage rather than the setter, which would write the value back and refresh
    // every text.
    ApplyLanguage(Language());
}
