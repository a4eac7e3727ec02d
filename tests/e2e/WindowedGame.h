// One game in a real window on the private display, used the way a person uses it: what its
// screen trace says is shown, a click on a button the trace places, a key, F12 for a screenshot.
// The window tests share this instead of each keeping its own copy.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameWindow.h"
#include "e2e/Picture.h"
#include "e2e/UiTrace.h"
#include "support/Process.h"

namespace e2e {

inline bool Shows(const nlohmann::json& screen, const char* panel) {
    return screen["panels"].value(panel, false);
}
inline bool Offers(const nlohmann::json& screen, const char* button) {
    return screen["buttons"].contains(button);
}

// A screenshot of the window as the game saved it on F12: its frame, and a copy kept in the temp
// folder to look at after the run.
struct Shot {
    std::filesystem::path kept;  // empty when the game saved none
    long frame = -1;
};

// Checks a screenshot of the 540 x 960 window: the right size, and not blank or flat.
inline void ExpectWindowPicture(const std::filesystem::path& path, std::size_t minimumColours) {
    const Picture picture = Inspect(path.string());
    EXPECT_EQ(picture.width, 540) << path;
    EXPECT_EQ(picture.height, 960) << path;
    EXPECT_GT(picture.distinctColours, minimumColours) << "a blank or flat screen: " << path;
}

class WindowedGame {
public:
    // The trace and the log go to `folder`; screenshots are kept as whirlwind-<shotPrefix>-<name>.png.
    WindowedGame(const GameWindow& display, const std::filesystem::path& folder, std::string shotPrefix)
        : display(display),
          trace(folder / "trace.jsonl"),
          log(folder / "game.log"),
          shotPrefix(std::move(shotPrefix)) {}

    // Starts the game from `arguments` (the program first) with its screen trace, a verbose log,
    // no sound and `extra` in its environment, and finds its window. A trace of an earlier game
    // in the same folder is removed first, so the screen read is this game's.
    void Start(std::vector<std::string> arguments, const Environment& extra = {}) {
        std::filesystem::remove(trace);
        arguments.insert(arguments.end(), {"--ui-trace", trace.string(), "--verbose"});
        Environment environment{{"DISPLAY", display.Display()}, {"SDL_AUDIODRIVER", "dummy"}};
        for (const auto& [name, value] : extra)
            environment[name] = value;
        game = std::make_unique<Process>(arguments, environment, log.string());
        ASSERT_TRUE(game->Started());
        window = display.Find(*game);
        ASSERT_FALSE(window.empty()) << "no game window\n" << LogText();
    }

    // Asks the game to quit as the window manager would; it ends within a minute, with 0 and no
    // error in its log.
    void Stop() {
        game->Signal(SIGTERM);
        const auto exitCode = game->Wait(std::chrono::seconds(60));
        ASSERT_TRUE(exitCode.has_value()) << LogText();
        EXPECT_EQ(*exitCode, 0) << LogText();
        const std::string text = LogText();
        EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
    }

    bool Running() const { return game && game->Running(); }
    Process& process() { return *game; }
    const std::string& Window() const { return window; }
    const std::filesystem::path& TracePath() const { return trace; }

    // The game's log so far; NULs shown as '?' (a printed log would end at the first one).
    std::string LogText() const {
        std::string text = ReadText(log);
        std::replace(text.begin(), text.end(), '\0', '?');
        return text;
    }

    nlohmann::json Screen() const { return LastScreen(trace); }

    bool WaitFor(const std::function<bool(const nlohmann::json&)>& holds,
                 std::chrono::seconds limit = std::chrono::seconds(30)) const {
        return WaitForScreen(
            trace, [this] { return Running(); }, holds, limit);
    }

    ToolResult Xdotool(std::vector<std::string> arguments) const { return display.Xdotool(std::move(arguments)); }
    void Key(const char* key) const { Xdotool({"key", "--window", window, key}); }

    void ClickAt(const nlohmann::json& at) const {
        Xdotool({"mousemove", "--window", window, std::to_string(at[0].get<int>()), std::to_string(at[1].get<int>()),
                 "click", "1"});
    }

    // Presses a button where the screen shows it now.
    void Click(const char* button) const {
        const nlohmann::json screen = Screen();
        ASSERT_TRUE(Offers(screen, button)) << button << " is not on the screen: " << screen.dump();
        ClickAt(screen["buttons"][button]);
    }

    // Presses a button once it is on the screen and has stayed where it is for a moment: panels
    // that grow or slide in, or the banner's strip arriving, move the layout. The trace writes a
    // line only when the screen changes, and a slow frame comes late, so "a moment" is a time.
    void ClickWhenSettled(const char* button) const {
        using Clock = std::chrono::steady_clock;
        nlohmann::json at;
        Clock::time_point since = Clock::now();
        ASSERT_TRUE(WaitFor(
            [&](const nlohmann::json& s) {
                if (!Offers(s, button))
                    return false;
                if (at != s["buttons"][button]) {
                    at = s["buttons"][button];
                    since = Clock::now();
                    return false;
                }
                return Clock::now() - since >= std::chrono::milliseconds(300);
            },
            std::chrono::seconds(20)))
            << button << " is not on the screen: " << Screen().dump();
        ClickAt(at);
    }

    // F12, then the file the game names in its log.
    Shot Shoot(const std::string& name) const {
        const std::regex saved(R"(screenshot: (\S+whirlwind-(\d+)\.png))");
        const auto before = ReadText(log).size();
        Key("F12");
        for (int attempt = 0; attempt < 200; ++attempt) {
            const std::string text = ReadText(log).substr(before);
            std::smatch match;
            if (std::regex_search(text, match, saved)) {
                Shot shot;
                shot.kept = std::filesystem::temp_directory_path() / ("whirlwind-" + shotPrefix + "-" + name + ".png");
                std::filesystem::copy_file(match[1].str(), shot.kept,
                                           std::filesystem::copy_options::overwrite_existing);
                shot.frame = std::stol(match[2].str());
                return shot;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no screenshot of " << name;
        return {};
    }

private:
    const GameWindow& display;
    std::filesystem::path trace, log;
    std::string shotPrefix;
    std::unique_ptr<Process> game;
    std::string window;
};

// A window test: the private display up (the test skipped where Xvfb or xdotool is missing), a
// data folder of its own, and the game it starts there (`game`, made by the test).
template <typename Base = ::testing::Test>
class WindowTest : public Base {
protected:
    void SetUp() override {
        if (const std::string missing = GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
    }

    // The game of this test, its screenshots kept as whirlwind-<shotPrefix>-<name>.png.
    void NewGame(const std::string& shotPrefix) {
        game = std::make_unique<WindowedGame>(*display, data.path(), shotPrefix);
    }

    std::unique_ptr<GameWindow> display;
    testing_support::TempDir data;
    std::unique_ptr<WindowedGame> game;
};

}  // namespace e2e
