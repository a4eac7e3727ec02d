// The player's settings: stored at once under the key prefix, applied at once, applied again by
// every scene that wakes after a restart, and back to defaults when the store was damaged.
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/SettingsToggles.h"
#include "services/GameSettings.h"
#include "services/LocalizationBase.h"
#include "services/Localizations.h"
#include "services/SaveManager.h"
#include "services/SceneSound.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using engine::AudioBus;
using engine::GameObject;
using testing_support::EngineFixture;
using testing_support::StoreFixture;

// One run of the game as far as settings go: a scene with the progress store, the scene's
// sound, a translated text, the translation table and the settings toggles.
class GameRun {
public:
    // The language is set before the scene loads, because translated elements choose their text as
    // they start. The panel gets its three texts inside the same callback, ahead of the first
    // frame.
    explicit GameRun(const char* lang = "en") {
        app.App().Options().lang = lang;
        app.Load("Menu", [this](engine::Scene&) {
            // This name is the prefix of the stored keys; the tests read them back as
            // WhirlwindSoundOn, WhirlwindMusicOn and WhirlwindLanguage.
            GameObject::Create("SaveManager").AddComponent<SaveManager>().nameProject = "Whirlwind";
            GameObject::Create("SceneSound").AddComponent<SceneSound>().music = GameSound::MusicMenu;
            auto& table = GameObject::Create("Localization").AddComponent<LocalizationBase>();
            table.elements = {{"max", "Макс. уровень", "Max level"}};
            auto& label = GameObject::Create("Title");
            label.AddComponent<engine::RectTransform>();
            title = &label.AddComponent<engine::Text>();
            auto& localized = label.AddComponent<Localizations>();
            localized.rusText = "Настройки";
            localized.engText = "Settings";
            auto& toggles = GameObject::Create("Settings");
            panel = &toggles.AddComponent<SettingsToggles>();
            // The order fixes the indices used by Label(): 0 is sound, 1 is music, 2 is language.
            for (const char* name : {"Sound", "Music", "Language"}) {
                auto& text = GameObject::Create(name);
                text.AddComponent<engine::RectTransform>();
                texts.push_back(&text.AddComponent<engine::Text>());
            }
            panel->soundText = texts[0];
            panel->musicText = texts[1];
            panel->languageText = texts[2];
        });
        app.Step();
    }

    engine::Mixer& mixer() { return engine::AudioSystem::Get().mixer(); }
    std::string Title() const { return title->text(); }
    std::string Label(size_t i) const { return texts[i]->text(); }

    EngineFixture app;
    // This pointer and the ones below refer to components owned by the loaded scene, so they are
    // good for as long as that scene is.
    SettingsToggles* panel = nullptr;
    engine::Text* title = nullptr;
    std::vector<engine::Text*> texts;
};

TEST(GameSettings, NothingStoredMeansSoundMusicAndTheSystemsLanguage) {
    // Declared before the run here and in the other tests, so the store's fixture outlives the
    // scene that uses it.
    StoreFixture store;
    GameRun run;
    EXPECT_TRUE(GameSettings::SoundOn());
    EXPECT_TRUE(GameSettings::MusicOn());
    EXPECT_EQ(GameSettings::Language(), LanguageChoice::System);
    EXPECT_FALSE(run.mixer().IsMuted(AudioBus::Sound));
    // Compares the whole list, so a second track playing alongside would fail too.
    EXPECT_EQ(run.mixer().Playing(AudioBus::Music), std::vector<std::string>{"musicMenu"});
    EXPECT_EQ(run.Label(0), "Sound: on");
    EXPECT_EQ(run.Label(1), "Music: on");
    EXPECT_EQ(run.Label(2), "Language: system");
}

TEST(GameSettings, EachToggleIsStoredUnderThePrefixAndAppliedAtOnce) {
    StoreFixture store;
    GameRun run;
    run.panel->ToggleSound();
    // The fallback of -1 is neither on nor off, so a key that was never written cannot pass for a
    // stored 0.
    EXPECT_EQ(engine::SettingsStore::Shared().GetInt("WhirlwindSoundOn", -1), 0);
    EXPECT_TRUE(run.mixer().IsMuted(AudioBus::Sound));
    EXPECT_EQ(run.Label(0), "Sound: off");
    run.panel->ToggleMusic();
    EXPECT_EQ(engine::SettingsStore::Shared().GetInt("WhirlwindMusicOn", -1), 0);
    EXPECT_TRUE(run.mixer().IsMuted(AudioBus::Music));

    run.panel->NextLanguage();  // system → Russian
    EXPECT_EQ(engine::SettingsStore::Shared().GetInt("WhirlwindLanguage", -1), 1);
    EXPECT_EQ(run.Title(), "Настройки") << "texts already shown switch at once";
    // Lookups by key follow the new choice as well, not just the elements on screen.
    EXPECT_EQ(LocalizationBase::GetTranslate("max"), "Макс. уровень");
    EXPECT_EQ(run.Label(0), "Звук: выкл");
    EXPECT_EQ(run.Label(2), "Язык: Русский");
    run.panel->NextLanguage();  // → English
    EXPECT_EQ(run.Title(), "Settings");
    EXPECT_EQ(run.Label(2), "Language: English");
    // The second press turns the sound back on, which shows the button toggles and does not merely
    // mute.
    run.panel->ToggleSound();
    EXPECT_FALSE(run.mixer().IsMuted(AudioBus::Sound));
}

TEST(GameSettings, SystemFollowsTheSystemsLanguageAgain) {
    StoreFixture store;
    GameRun run("ru");
    EXPECT_EQ(run.Title(), "Настройки");
    run.panel->NextLanguage();  // Russian
    run.panel->NextLanguage();  // English
    EXPECT_EQ(run.Title(), "Settings");
    run.panel->NextLanguage();  // system, which is Russian here
    // The title alone could not tell system from Russian here, as both give the same text, so the
    // choice itself is checked too.
    EXPECT_EQ(GameSettings::Language(), LanguageChoice::System);
    EXPECT_EQ(run.Title(), "Настройки");
}

TEST(GameSettings, StoredSettingsSurviveARestart) {
    StoreFixture store;
    {
        // The inner block ends the first run before the shared store is closed, as quitting the
        // game would.
        GameRun run;
        run.panel->ToggleSound();
        run.panel->ToggleMusic();
        run.panel->NextLanguage();  // Russian
    }
    // Closing the shared store makes the next run open it again, so the values it finds must have
    // come from disk and not from memory.
    engine::SettingsStore::CloseShared();
    // The system language differs from the stored one on purpose; with "ru" the title would be
    // Russian even if the choice had been lost.
    GameRun again("en");
    EXPECT_TRUE(again.mixer().IsMuted(AudioBus::Sound));
    EXPECT_TRUE(again.mixer().IsMuted(AudioBus::Music));
    EXPECT_EQ(again.Title(), "Настройки") << "the stored choice beats the system's English";
    EXPECT_EQ(again.Label(0), "Звук: выкл");
}

TEST(GameSettings, ADamagedStoreStartsFromTheDefaults) {
    StoreFixture store;
    {
        GameRun run;
        // Sound off and Russian are both different from the defaults, so the checks after the
        // damage can tell a fresh start from old values that were still read.
        run.panel->ToggleSound();
        run.panel->NextLanguage();
    }
    engine::SettingsStore::CloseShared();
    {
        // The file is overwritten after the store is closed, and trunc drops the old content, so
        // no part of the database is left to recover.
        std::ofstream damage(store.Directory() / "settings.db", std::ios::binary | std::ios::trunc);
        damage << "this is not a database, it is what a crash left behind";
    }
    engine::LogCapture log;
    GameRun again;
    EXPECT_FALSE(again.mixer().IsMuted(AudioBus::Sound));
    EXPECT_EQ(again.Title(), "Settings");
    EXPECT_EQ(again.Label(0), "Sound: on");
    again.panel->ToggleMusic();
    EXPECT_FALSE(GameSettings::MusicOn()) << "and stores again";
}

TEST(GameSettings, AnUnknownStoredLanguageReadsAsTheSystems) {
    StoreFixture store;
    GameRun run;
    // Written past GameSettings, straight into the store. The run above is needed for the key
    // prefix, and 7 lies outside the three choices that NextLanguage steps through.
    engine::SettingsStore::Shared().SetInt("WhirlwindLanguage", 7);
    EXPECT_EQ(GameSettings::Language(), LanguageChoice::System);
}

}  // namespace
