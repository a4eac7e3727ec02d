// The progress store's key scheme, its write switch, the kept first instance and the
// developer tools.
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "services/ProgressStore.h"
#include "services/SaveManager.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::SettingsStore;
using testing_support::EngineFixture;
using testing_support::StoreFixture;

// The tests here write through SaveManager's static calls, progress::Write and the editor tools,
// then check which full key in the shared settings store received the value. LoadWithPrefix builds
// a "Menu" scene holding one SaveManager with the wanted prefix and ban. Reading back through
// SaveManager applies the prefix, while reading SettingsStore directly needs it spelled out, so
// the direct reads prove the key itself. The store is declared before the engine and so is
// destroyed after it.
class SaveManagerTest : public ::testing::Test {
protected:
    // The builder captures by value because it stays registered after this call returns, when the
    // caller's prefix string may be gone.
    void LoadWithPrefix(const std::string& prefix, bool banSave = false) {
        engine.Load("Menu", [=](engine::Scene&) {
            auto& saves = GameObject::Create("SaveManager").AddComponent<SaveManager>();
            saves.nameProject = prefix;
            saves.isBanSave = banSave;
        });
    }
    StoreFixture store;
    EngineFixture engine;
};

TEST(SaveManagerKeys, KeysAreThePrefixFollowedDirectlyByTheName) {
    struct Case {
        std::string prefix;
        std::string storedKey;
    };
    StoreFixture store;
    for (const Case& c : {Case{"Tor", "TorGameCount"}, Case{"", "GameCount"}}) {
        // Both rounds share one store, so the first round's values are cleared before the second.
        SettingsStore::Shared().DeleteAll();
        // The first SaveManager outlives scene loads within one application, so a shared engine
        // would keep "Tor" in force during the round with the empty prefix.
        EngineFixture local;  // a fresh run for each prefix
        local.Load("Menu", [&](engine::Scene&) {
            GameObject::Create("SaveManager").AddComponent<SaveManager>().nameProject = c.prefix;
        });
        progress::Write("GameCount", 3);
        // The default of -1 differs from the written 3, so a value stored under some other key
        // fails here.
        EXPECT_EQ(SettingsStore::Shared().GetInt(c.storedKey, -1), 3) << "prefix '" << c.prefix << "'";
        EXPECT_EQ(SaveManager::GetKey("GameCount", 0), 3);
    }
}

TEST(SaveManagerWithoutScene, AbsentPrefixCountsAsEmpty) {
    StoreFixture store;
    EngineFixture engine;
    // The scene builds nothing, so the SaveManager found below does not come from a builder.
    engine.Load("Arena", [](engine::Scene&) {});
    EXPECT_EQ(SaveManager::GetKeyProject(), "");
    EXPECT_EQ(SaveManager::Instance().gameObject().name, "(singleton) SaveManager");
    // With an empty prefix the stored key is the bare name, here "12".
    SaveManager::SetKey("12", 1);
    EXPECT_EQ(SettingsStore::Shared().GetInt("12", 0), 1);
}

TEST_F(SaveManagerTest, MissingKeysGiveTheCallersDefaults) {
    LoadWithPrefix("W");
    EXPECT_EQ(SaveManager::GetKey("PlayerNamer", "Player"), "Player");
    EXPECT_EQ(SaveManager::GetKey("PlayerLvl", 1), 1);
    EXPECT_FLOAT_EQ(SaveManager::GetKey("GColor", 0.5568f), 0.5568f);
    EXPECT_FALSE(SaveManager::HasKey("GameCount"));
}

// The ban stops SetKey, yet progress::Write still stores under the same prefix: LvlBoost reads
// back as 4, not as the default 0.
TEST_F(SaveManagerTest, BanSaveBlocksOnlySetKey) {
    LoadWithPrefix("W", /*banSave=*/true);
    SaveManager::SetKey("PrivacyPolicyOnStart", 1);
    EXPECT_FALSE(SaveManager::HasKey("PrivacyPolicyOnStart"));
    progress::Write("LvlBoost", 4);
    EXPECT_EQ(SaveManager::GetKey("LvlBoost", 0), 4);
}

TEST_F(SaveManagerTest, SetKeyStoresByTypeAndIgnoresOtherTypes) {
    LoadWithPrefix("W");
    SaveManager::SetKey("i", 7);
    SaveManager::SetKey("f", 2.5f);
    SaveManager::SetKey("s", std::string("Вихрь"));
    SaveManager::SetKey("d", 1.5);  // a double is none of the three types
    // Each default differs from the value stored, so a lost write cannot pass as a successful
    // read.
    EXPECT_EQ(SaveManager::GetKey("i", 0), 7);
    EXPECT_FLOAT_EQ(SaveManager::GetKey("f", 0.f), 2.5f);
    EXPECT_EQ(SaveManager::GetKey("s", ""), "Вихрь");
    EXPECT_FALSE(SaveManager::HasKey("d"));
    SaveManager::DeleteKey("i");
    EXPECT_FALSE(SaveManager::HasKey("i"));
}

TEST_F(SaveManagerTest, EveryFormOfTextIsStoredAsText) {
    LoadWithPrefix("W");
    const char* pointer = "из указателя";
    const std::string owned = "из строки";
    const char* none = nullptr;
    SaveManager::SetKey("literal", "Вихрь");
    SaveManager::SetKey("pointer", pointer);
    // In UTF-8 each Cyrillic letter takes two bytes and the space one, so seven bytes hold "из в"
    // (4 + 1 + 2). No terminator follows them: code that used only the pointer would store the
    // whole literal.
    SaveManager::SetKey("view", std::string_view("из вида, без хвоста").substr(0, 7));
    SaveManager::SetKey("string", owned);
    SaveManager::SetKey("none", none);
    EXPECT_EQ(SaveManager::GetKey("literal", "lost"), "Вихрь");
    EXPECT_EQ(SaveManager::GetKey("pointer", "lost"), "из указателя");
    EXPECT_EQ(SaveManager::GetKey("view", "lost"), "из в") << "only the view's own characters";
    EXPECT_EQ(SaveManager::GetKey("string", "lost"), "из строки");
    // An empty result instead of "lost" shows that a null pointer is stored as empty text, not
    // skipped.
    EXPECT_EQ(SaveManager::GetKey("none", "lost"), "");

    // The developer tools take the same forms, under the object's own prefix.
    SaveManager& saves = SaveManager::Instance();
    // Opened after the SetKey calls, so that the lines compared below come from the editor tools.
    engine::LogCapture log;
    saves.EditorAddKey("name", "Вихрь");
    saves.EditorAddKey("title", std::string_view("Гроза"));
    saves.EditorGetKey<std::string_view>("name");
    saves.EditorGetKey<const char*>("title");
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ключ создан", "Ключ создан", "Вихрь", "Гроза"}));
    EXPECT_EQ(SettingsStore::Shared().GetString("Wtitle", "lost"), "Гроза");
}

TEST_F(SaveManagerTest, FirstInstanceSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    engine.Scenes().RegisterScene("Menu", [](engine::Scene&) {
        auto& saves = GameObject::Create("SaveManager").AddComponent<SaveManager>();
        saves.nameProject = engine::SceneManager::Get().ActiveSceneName() == "Menu" ? "First" : "Second";
    });
    engine.Scenes().LoadSceneNow("Menu");
    // Taken after the first load, so the address can be compared once the second load has built
    // another SaveManager.
    SaveManager& first = SaveManager::Instance();
    engine.Scenes().LoadScene("Menu");
    // LoadScene only asks for the load, which takes effect at the end of the first frame; the
    // second frame runs with the scene already replaced.
    engine.Step(2);
    EXPECT_EQ(SaveManager::GetKeyProject(), "First");
    EXPECT_EQ(&SaveManager::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<SaveManager>().size(), 1u);
}

TEST_F(SaveManagerTest, DeveloperToolsReportThroughTheLog) {
    // The ban is on, yet EditorAddKey below still stores "count": the editor tools are not held
    // back by it.
    LoadWithPrefix("W", /*banSave=*/true);
    SaveManager& saves = SaveManager::Instance();
    engine::LogCapture log;
    saves.EditorDeleteKey("missing");
    saves.EditorAddKey("count", 5);
    saves.EditorAddKey("ratio", 0.5);  // a double: nothing stored, nothing said
    saves.EditorGetKey<int>("count");
    saves.EditorGetKey<int>("missing");
    saves.EditorDeleteKey("count");
    std::vector<std::string> texts;
    for (const auto& line : log.Lines())
        texts.push_back(line.text);
    // Six calls leave five lines, in call order: missing key, created, the value 5, missing key,
    // deleted. The double adds none.
    EXPECT_EQ(texts, (std::vector<std::string>{"Такого ключа не существует", "Ключ создан", "5",
                                               "Такого ключа не существует", "Ключ удалён"}));
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Wcount"));
    EXPECT_FALSE(SettingsStore::Shared().HasKey("Wratio"));
}

}  // namespace
