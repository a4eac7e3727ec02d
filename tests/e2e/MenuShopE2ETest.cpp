// The whole way through the game in the real window under a private Xvfb, as a new player goes:
// the first start shows the consent panel, the name is typed (Latin, then Cyrillic), Play leads
// to the shop, a colour is chosen, the boosters panel starts the match through the connection
// screen, the match ends, the menu button returns to the menu, which counts the game. A second
// start in the same data folder keeps the consent, the name and the colour. The game's screen
// trace says what shows and where the buttons are; F12 screenshots of every screen are kept in
// the temp folder to look at. A name typed and never confirmed survives the game's closing.
#include "e2e/WindowedGame.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using e2e::Offers;
using e2e::Shows;

// The shop's second colour, the one the player picks (sky blue).
constexpr float kChosen[] = {0.25f, 0.6f, 1};

class MenuShopE2ETest : public e2e::WindowTest<::testing::Test> {
protected:
    void SetUp() override {
        if (!testing_support::Xvfb::ProgramAvailable("xmodmap"))
            GTEST_SKIP() << "xmodmap is not installed; scripts/install-deps installs it";
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The Cyrillic letters of the name get keys of their own, as on a Russian keyboard (see
        // the UI demo's test for why xdotool's own remapping is not enough).
        const e2e::ToolResult mapped = e2e::RunTool(
            {"xmodmap", "-e", "keycode 249 = Cyrillic_ve Cyrillic_VE", "-e", "keycode 250 = Cyrillic_i Cyrillic_I",
             "-e", "keycode 251 = Cyrillic_ha Cyrillic_HA", "-e", "keycode 252 = Cyrillic_er Cyrillic_ER", "-e",
             "keycode 253 = Cyrillic_softsign Cyrillic_SOFTSIGN"},
            {{"DISPLAY", display->Display()}});
        ASSERT_EQ(mapped.exitCode, 0) << "xmodmap could not map the Cyrillic keys";
    }

    void StartGame(const char* language) {
        NewGame("menu-" + std::string(language));
        // No browser opens from a test.
        e2e::Environment environment{{"WHIRLWIND_URL_OPENER", "true"}};
        e2e::PreloadGlDriver(environment);
        // No --scene: the game starts where a player's game starts.
        ASSERT_NO_FATAL_FAILURE(
            game->Start({WHIRLWIND_BINARY, "--window", "540x960", "--seed", "5", "--lang", language, "--match-seconds",
                         "8", "--ads", "fill=1,delay=0.3,video=2", "--data-dir", data.path()},
                        environment));
        // The first scene is up and the window has taken the pointer before the first press:
        // a click that arrives with the window's first frames can be lost.
        ASSERT_TRUE(game->WaitFor([](const Json& s) { return s.contains("scene"); }, 60s)) << game->LogText();
        std::this_thread::sleep_for(1500ms);
        Xdotool({"mousemove", "--window", game->Window(), "260", "470"});
        Xdotool({"mousemove", "--window", game->Window(), "270", "480"});
        std::this_thread::sleep_for(500ms);
    }

    e2e::ToolResult Xdotool(std::vector<std::string> arguments) { return game->Xdotool(std::move(arguments)); }
    Json Screen() const { return game->Screen(); }
    bool WaitFor(const std::function<bool(const Json&)>& holds, std::chrono::seconds limit = 30s) {
        return game->WaitFor(holds, limit);
    }
    void ClickAt(const Json& at) { game->ClickAt(at); }
    void Click(const char* button) { game->ClickWhenSettled(button); }

    static std::string Field(const Json& screen) {
        return screen["fields"].contains("PlayerNameField") ? screen["fields"]["PlayerNameField"].value("text", "")
                                                            : "<no field>";
    }

    void TypeName(const std::string& typed, const std::string& expected) {
        ASSERT_TRUE(Screen()["fields"].contains("PlayerNameField")) << Screen().dump();
        ClickAt(Screen()["fields"]["PlayerNameField"]["at"]);
        ASSERT_TRUE(WaitFor([](const Json& s) { return s["fields"]["PlayerNameField"].value("focused", false); }));
        Xdotool({"type", "--delay", "60", typed});
        Xdotool({"key", "Return"});
        ASSERT_TRUE(WaitFor([&](const Json& s) {
            return Field(s) == expected && !s["fields"]["PlayerNameField"].value("focused", true);
        })) << "typed '"
            << typed << "': " << Screen().dump();
    }

    // "Watch" on the question panel, the video to its end, then the overlay closed and the
    // finish panel dismissed; `paid` tells the reward has arrived.
    void WatchTheVideo(const std::function<bool(const Json&)>& paid) {
        ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PanelQuestionRewardsAds") && Offers(s, "OK"); }))
            << Screen().dump();
        Click("OK");
        ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "RewardedVideoAd"); })) << Screen().dump();
        ASSERT_TRUE(WaitFor(paid, 30s)) << "no reward: " << Screen().dump();
        Click("AdCloseButton");
        ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "RewardedVideoAd"); }));
        if (WaitFor([](const Json& s) { return Shows(s, "PanelFinish") && Offers(s, "OK"); }, 5s))
            Click("OK");
        ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PanelFinish") && !Shows(s, "PanelLoad"); }));
    }

    void Shoot(const std::string& name, std::size_t minimumColours = 100) {
        std::this_thread::sleep_for(400ms);  // let panels finish appearing
        e2e::ExpectWindowPicture(game->Shoot(name).kept, minimumColours);
    }

    static bool PlayerIs(const Json& screen, const std::string& name, int lvl, const float colour[3]) {
        if (!screen.contains("player"))
            return false;
        const Json& player = screen["player"];
        bool sameColour = true;
        for (int i = 0; i < 3; ++i)
            sameColour = sameColour && std::abs(player["colour"][i].get<float>() - colour[i]) < 1e-4f;
        return player["name"] == name && player["lvl"] == lvl && sameColour;
    }
};

TEST_F(MenuShopE2ETest, ANewPlayerGoesFromTheMenuThroughTheShopIntoAMatchAndBackAndKeepsItAll) {
    const std::string name = "Gale Вихрь";
    StartGame("ru");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Menu" && Shows(s, "PrivacyPolicyOnStart"); }, 60s))
        << "the first start shows the consent panel\n"
        << game->LogText();
    Shoot("consent");
    // The consent panel lies over the menu: a press on the settings button reaches the panel only.
    Click("SettingsButton");
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(Shows(Screen(), "PrivacyPolicyPanel"));
    EXPECT_TRUE(Shows(Screen(), "PrivacyPolicyOnStart"));
    Click("AcceptButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyOnStart") && Offers(s, "StartButton"); }));
    EXPECT_EQ(Field(Screen()), "Player");
    EXPECT_EQ(Screen()["texts"]["BarText"], "0/50");
    EXPECT_EQ(Screen()["texts"]["PlayerLvlText"], "1");

    // Clear the default name, type a Latin one, then add Cyrillic letters.
    ClickAt(Screen()["fields"]["PlayerNameField"]["at"]);
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["fields"]["PlayerNameField"].value("focused", false); }));
    Xdotool({"key", "--delay", "60", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    ASSERT_TRUE(WaitFor([](const Json& s) { return Field(s).empty(); })) << Screen().dump();
    Xdotool({"key", "Return"});
    TypeName("Gale", "Gale");
    TypeName(" Вихрь", name);
    Shoot("menu");

    Click("SettingsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }));
    Shoot("settings");
    Click("ClosePrivacyPolicy");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyPanel"); }));

    Click("StartButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Shop" && Shows(s, "ShopPanel"); }))
        << game->LogText();
    EXPECT_FALSE(Offers(Screen(), "ButtonAds")) << "the first colour is free";
    Shoot("shop");
    Click("RightButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["shop"]["colorIndex"] == 1; }));
    EXPECT_TRUE(Offers(Screen(), "ButtonAds")) << "a locked colour offers its video";
    EXPECT_FALSE(Offers(Screen(), "GoBustersButton")) << "and shuts the way to the boosters";
    Shoot("shop-locked");

    // Unlock it by watching the video.
    Click("ButtonAds");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PanelQuestionRewardsAds"); }));
    Shoot("question");
    WatchTheVideo([](const Json& s) { return Offers(s, "GoBustersButton") && !Offers(s, "ButtonAds"); });
    EXPECT_EQ(Screen()["shop"]["colorIndex"], 1);

    Click("GoBustersButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "BustersPanel") && !Shows(s, "ShopPanel"); }));
    Shoot("boosters");
    Click("BusterButton");
    WatchTheVideo([](const Json& s) { return s["shop"]["boosters"] == 1; });
    // Then the start at a raised level: the reward starts the connection screen.
    Click("StartWithLvl");
    WatchTheVideo([](const Json& s) { return Shows(s, "ConnectingServer"); });
    ASSERT_TRUE(WaitFor(
        [&](const Json& s) { return s["scene"] == "City" && Shows(s, "TimerPanel") && PlayerIs(s, name, 8, kChosen); },
        120s))
        << "the City with the tornado in the colour chosen, at the raised level and the typed name over it: "
        << Screen().dump();
    EXPECT_EQ(Screen()["player"]["boosters"], 1);
    std::this_thread::sleep_for(2s);  // the bots leave the spawn point
    Shoot("city", 300);

    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 120s)) << game->LogText();
    Click("MenuButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Menu" && Offers(s, "StartButton"); }))
        << game->LogText();
    EXPECT_FALSE(Shows(Screen(), "PrivacyPolicyOnStart"));
    EXPECT_EQ(Screen()["texts"]["BarText"], "1/50") << "one game played";
    EXPECT_EQ(Field(Screen()), name);
    Shoot("menu-after");
    ASSERT_NO_FATAL_FAILURE(game->Stop());

    // A second start in the same data folder keeps the consent, the name, the colour and its
    // unlock; the stored booster is spent from the match's screen.
    StartGame("ru");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Menu" && Offers(s, "StartButton"); }, 60s))
        << game->LogText();
    EXPECT_FALSE(Shows(Screen(), "PrivacyPolicyOnStart")) << "consent is asked once";
    EXPECT_EQ(Field(Screen()), name);
    EXPECT_EQ(Screen()["texts"]["BarText"], "1/50");
    Click("StartButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Shop" && Shows(s, "ShopPanel"); }))
        << Screen().dump() << game->LogText();
    Click("RightButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["shop"]["colorIndex"] == 1; }));
    EXPECT_FALSE(Offers(Screen(), "ButtonAds")) << "the colour stays unlocked";
    Click("GoBustersButton");
    Click("PlayButton");
    ASSERT_TRUE(WaitFor(
        [&](const Json& s) { return s["scene"] == "City" && Shows(s, "TimerPanel") && PlayerIs(s, name, 1, kChosen); },
        120s))
        << "the raised level served one match only: " << Screen().dump();
    EXPECT_EQ(Screen()["player"]["boosters"], 1);
    Click("LvlPlusButton");
    ASSERT_TRUE(WaitFor([&](const Json& s) { return PlayerIs(s, name, 2, kChosen); })) << Screen().dump();
    EXPECT_EQ(Screen()["player"]["boosters"], 0);
    ASSERT_NO_FATAL_FAILURE(game->Stop());
}

}  // namespace

namespace {

// A player types a name and closes the game (the window manager's quit) without Enter or a press
// elsewhere: the next start shows the name.
TEST_F(MenuShopE2ETest, ANameTypedButNeverConfirmedIsKeptWhenTheGameCloses) {
    StartGame("ru");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyOnStart"); }, 60s)) << game->LogText();
    Click("AcceptButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyOnStart") && Offers(s, "StartButton"); }));
    ClickAt(Screen()["fields"]["PlayerNameField"]["at"]);
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["fields"]["PlayerNameField"].value("focused", false); }));
    Xdotool({"key", "--delay", "60", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    Xdotool({"type", "--delay", "60", "Вихрь"});
    ASSERT_TRUE(WaitFor([](const Json& s) {
        return Field(s) == "Вихрь" && s["fields"]["PlayerNameField"].value("focused", false);
    })) << Screen().dump();
    Shoot("name-typed");
    ASSERT_NO_FATAL_FAILURE(game->Stop());

    StartGame("ru");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Menu" && Offers(s, "StartButton"); }, 60s))
        << game->LogText();
    EXPECT_EQ(Field(Screen()), "Вихрь");
    ASSERT_NO_FATAL_FAILURE(game->Stop());
}

// Every screen of the menu and the shop once more, in English, to look at.
TEST_F(MenuShopE2ETest, TheMenuAndTheShopScreensInEnglish) {
    StartGame("en");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyOnStart"); }, 60s)) << game->LogText();
    Shoot("consent");
    Click("AcceptButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyOnStart"); }));
    Shoot("menu");
    Click("SettingsButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }));
    Shoot("settings");
    Click("ClosePrivacyPolicy");
    Click("StartButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return s["scene"] == "Shop" && Shows(s, "ShopPanel"); }));
    Shoot("shop");
    Click("RightButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Offers(s, "ButtonAds"); }));
    Click("ButtonAds");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PanelQuestionRewardsAds"); }));
    Shoot("question");
    Click("NO");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PanelQuestionRewardsAds"); }));
    EXPECT_TRUE(Offers(Screen(), "ButtonAds")) << "a refused video unlocks nothing";
    Click("LeftButton");
    Click("GoBustersButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "BustersPanel"); }));
    Shoot("boosters");
    Click("PlusQuest");
    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "PlusPanelQuest"); }));
    Shoot("offer");
    Click("NoButton");
    ASSERT_TRUE(WaitFor([](const Json& s) { return !Shows(s, "PlusPanelQuest"); }));
    ASSERT_NO_FATAL_FAILURE(game->Stop());
}

}  // namespace
