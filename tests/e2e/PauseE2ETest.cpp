// The pause and the settings in the real window under a private Xvfb, as a player would meet
// them: Esc stops the match and its timer, Resume counts 3-2-1 before it runs on, the window
// losing the focus pauses, and settings changed on the pause panel apply at once and are there
// again when the game starts anew. The game's screen trace says what shows; F12 screenshots of
// the panel and the count are kept in the temp folder to look at.
#include "e2e/WindowedGame.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using e2e::Shows;

class PauseE2ETest : public e2e::WindowTest<::testing::Test> {
protected:
    void SetUp() override {
        if (!testing_support::Xvfb::ProgramAvailable("xwininfo"))
            GTEST_SKIP() << "xwininfo is not installed; scripts/install-deps installs it";
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGame("pause");
    }

    // In the City, or in the menu the game starts in.
    void StartGame(bool menu = false) {
        std::vector<std::string> arguments{WHIRLWIND_BINARY, "--window", "540x960",    "--seed",   "3",
                                           "--lang",         "en",       "--data-dir", data.path()};
        if (!menu)
            arguments.insert(arguments.end(), {"--scene", "City", "--match-seconds", "300"});
        ASSERT_NO_FATAL_FAILURE(game->Start(arguments));
        if (menu) {
            ASSERT_TRUE(game->WaitFor(
                [](const Json& s) { return s["scene"] == "Menu" && s["buttons"].contains("SettingsButton"); }, 60s))
                << game->LogText();
            std::this_thread::sleep_for(1s);  // the menu's panels grow in; its buttons settle first
            return;
        }
        ASSERT_TRUE(game->WaitFor(
            [](const Json& s) { return Shows(s, "TimerPanel") && s["buttons"].contains("PauseButton"); }, 60s))
            << game->LogText();
    }

    static std::string Text(const Json& screen, const char* name) { return screen["texts"].value(name, ""); }

    // Gives the keyboard focus to the screen's root window, as clicking another program would.
    void FocusElsewhere() {
        const e2e::ToolResult root = e2e::RunTool({"xwininfo", "-root"}, {{"DISPLAY", display->Display()}});
        std::smatch id;
        ASSERT_TRUE(std::regex_search(root.output, id, std::regex(R"(Window id: (0x[0-9a-f]+))"))) << root.output;
        game->Xdotool({"windowfocus", id[1].str()});
    }

    std::filesystem::path Shoot(const std::string& name) { return game->Shoot(name).kept; }
};

TEST_F(PauseE2ETest, EscapePausesResumeCountsInFocusLossPausesAndSettingsSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The timer runs: its text changes within two seconds.
    const std::string running = Text(game->Screen(), "TimerText");
    ASSERT_TRUE(game->WaitFor([&](const Json& s) { return Text(s, "TimerText") != running; }, 20s));

    game->Key("Escape");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PausePanel") && s["paused"] == true; }, 20s))
        << game->LogText();
    const std::string stopped = Text(game->Screen(), "TimerText");
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(Text(game->Screen(), "TimerText"), stopped) << "the timer stands still while paused";
    EXPECT_TRUE(e2e::Inspect(Shoot("panel").string()).distinctColours > 200);

    game->Click("ResumeButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PauseCountdown"); }, 20s)) << game->LogText();
    EXPECT_FALSE(Shows(game->Screen(), "PausePanel"));
    EXPECT_EQ(Text(game->Screen(), "CountdownText"), "3");
    Shoot("countdown");
    EXPECT_TRUE(game->WaitFor([](const Json& s) { return Text(s, "CountdownText") == "2"; }, 20s));
    EXPECT_TRUE(game->WaitFor([](const Json& s) { return Text(s, "CountdownText") == "1"; }, 20s));
    EXPECT_EQ(Text(game->Screen(), "TimerText"), stopped) << "nothing runs during the count";
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Shows(s, "PauseCountdown") && s["paused"] == false; }, 20s));
    EXPECT_TRUE(game->WaitFor([&](const Json& s) { return Text(s, "TimerText") != stopped; }, 20s))
        << "the timer runs again";

    FocusElsewhere();
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PausePanel") && s["paused"] == true; }, 20s))
        << "losing the focus pauses\n"
        << game->LogText();

    // Settings on the pause panel: sound off and Russian, both at once.
    // The focus comes back first; SDL reports focus changes a moment late, so let it settle.
    game->Xdotool({"windowfocus", game->Window()});
    std::this_thread::sleep_for(1s);
    game->Click("SoundToggle");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return s["sound"] == false; }, 20s)) << game->Screen().dump() << "\n"
                                                                                       << game->LogText();
    EXPECT_EQ(game->Screen()["music"], true);
    game->Click("LanguageToggle");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Text(s, "PauseTitle") == "Пауза"; }, 20s))
        << "the panel's own title switches language at once";
    Shoot("settings-ru");
    ASSERT_NO_FATAL_FAILURE(game->Stop());

    // The next start, still asked for English on the command line, keeps the player's choices.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(game->Screen()["sound"], false);
    EXPECT_EQ(game->Screen()["music"], true);
    game->Key("p");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PausePanel"); }, 20s));
    EXPECT_EQ(Text(game->Screen(), "PauseTitle"), "Пауза");
    game->Key("p");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PauseCountdown"); }, 20s))
        << "P resumes as Esc does";
    ASSERT_NO_FATAL_FAILURE(game->Stop());
}

TEST_F(PauseE2ETest, SettingsToggledInTheMenuApplyAtOnceAndSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame(/*menu=*/true));
    if (Shows(game->Screen(), "PrivacyPolicyOnStart")) {
        game->Click("AcceptButton");
        ASSERT_TRUE(game->WaitFor([](const Json& s) { return !Shows(s, "PrivacyPolicyOnStart"); }, 20s));
    }
    EXPECT_EQ(game->Screen()["music"], true);
    game->Click("SettingsButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }, 20s)) << game->LogText();
    EXPECT_EQ(Text(game->Screen(), "SettingsTitle"), "Settings");
    game->Click("MusicToggle");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return s["music"] == false; }, 20s)) << game->Screen().dump();
    EXPECT_EQ(game->Screen()["sound"], true);
    game->Click("LanguageToggle");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Text(s, "SettingsTitle") == "Настройки"; }, 20s))
        << "the panel's title switches language at once";
    Shoot("menu-settings-ru");
    ASSERT_NO_FATAL_FAILURE(game->Stop());

    ASSERT_NO_FATAL_FAILURE(StartGame(/*menu=*/true));
    EXPECT_EQ(game->Screen()["music"], false) << "music stays off after a restart";
    game->Click("SettingsButton");
    ASSERT_TRUE(game->WaitFor([](const Json& s) { return Shows(s, "PrivacyPolicyPanel"); }, 20s));
    EXPECT_EQ(Text(game->Screen(), "SettingsTitle"), "Настройки")
        << "Russian, though the command line asks for English";
    ASSERT_NO_FATAL_FAILURE(game->Stop());
}

}  // namespace
