// A whole match in the real window under a private Xvfb in which the player, played by the
// beginner's autopilot, is swallowed, comes back protected (its tornado blinks), is swallowed
// again later, and the results show without the death banner behind them. The
// seed and the fixed frame time replay the same match every run (three times faster than real
// time). F12 screenshots of the return and of the results are kept in the temp folder to look at.
#include "e2e/GameWindow.h"
#include "e2e/Picture.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

class ReturnProtectionE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
        trace = std::filesystem::path(data.path()) / "trace.jsonl";
        log = std::filesystem::path(data.path()) / "game.log";
    }

    std::vector<Json> Trace() const {
        std::vector<Json> states;
        std::istringstream lines(e2e::ReadText(trace));
        for (std::string line; std::getline(lines, line);)
            if (Json state = Json::parse(line, nullptr, /*allow_exceptions=*/false); state.is_object())
                states.push_back(std::move(state));
        return states;
    }

    bool WaitFor(const std::function<bool(const Json&)>& holds, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && game->Running()) {
            const auto states = Trace();
            if (!states.empty() && holds(states.back()))
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    static bool Shows(const Json& state, const char* panel) { return state["panels"].value(panel, false); }

    // F12; returns the frame the game saved and keeps the picture as whirlwind-return-<name>.png.
    long Shoot(const std::string& name, std::filesystem::path& kept) {
        const std::regex saved(R"(screenshot: (\S+whirlwind-(\d+)\.png))");
        const auto before = e2e::ReadText(log).size();
        display->Xdotool({"key", "--window", window, "F12"});
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string text = e2e::ReadText(log).substr(before);
            std::smatch match;
            if (std::regex_search(text, match, saved)) {
                kept = std::filesystem::temp_directory_path() / ("whirlwind-return-" + name + ".png");
                std::filesystem::copy_file(match[1].str(), kept, std::filesystem::copy_options::overwrite_existing);
                return std::stol(match[2].str());
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no screenshot of " << name;
        return -1;
    }

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
    std::filesystem::path trace, log;
    std::unique_ptr<e2e::Process> game;
    std::string window;
};

TEST_F(ReturnProtectionE2ETest, TheReturnBlinksAndTheResultsShowWithoutTheDeathBanner) {
    // With this seed the beginner is swallowed at about 47 s, comes back at 52 s, is swallowed
    // again at 64 s and comes back as the 69 s match ends.
    game = std::make_unique<e2e::Process>(
        std::vector<std::string>{
            WHIRLWIND_BINARY, "--scene",         "City",         "--window", "540x960",  "--seed", "46", "--fixed-dt",
            "0.05",           "--match-seconds", "70",           "--pilot",  "beginner", "--lang", "en", "--data-dir",
            data.path(),      "--ui-trace",      trace.string(), "--verbose"},
        e2e::Environment{{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
    ASSERT_TRUE(game->Started());
    window = display->Find(*game);
    ASSERT_FALSE(window.empty()) << "no game window\n" << e2e::ReadText(log);

    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "DeathPanel"); }, 240s)) << e2e::ReadText(log);
    ASSERT_TRUE(WaitFor([](const Json& s) { return s.value("playerProtected", false); }, 120s))
        << "the player did not come back protected\n"
        << e2e::ReadText(log);
    EXPECT_FALSE(Shows(Trace().back(), "DeathPanel")) << "the banner goes when the player is back";
    // Two pictures a moment apart: the tornado blinks, so they may show it or not.
    std::vector<std::pair<long, std::filesystem::path>> returns(2);
    for (size_t i = 0; i < returns.size(); ++i) {
        returns[i].first = Shoot("back-" + std::to_string(i + 1), returns[i].second);
        std::this_thread::sleep_for(150ms);
    }

    ASSERT_TRUE(WaitFor([](const Json& s) { return Shows(s, "ComplitePanel"); }, 240s)) << e2e::ReadText(log);
    std::this_thread::sleep_for(500ms);
    std::filesystem::path results;
    const long resultsFrame = Shoot("results", results);

    game->Signal(SIGTERM);
    const auto exitCode = game->Wait(60s);
    ASSERT_TRUE(exitCode.has_value()) << e2e::ReadText(log);
    EXPECT_EQ(*exitCode, 0) << e2e::ReadText(log);

    // What the trace says about the frames pictured: protected at the return, and the results
    // without the death banner.
    const auto states = Trace();
    auto stateAt = [&](long frame) {
        Json found;
        for (const Json& state : states)
            if (state.value("frame", 0L) <= frame)
                found = state;
        return found;
    };
    for (const auto& [frame, picture] : returns) {
        ASSERT_GE(frame, 0);
        const Json state = stateAt(frame);
        EXPECT_TRUE(state.value("playerProtected", false)) << "frame " << frame << " is not in the protection";
        EXPECT_FALSE(Shows(state, "DeathPanel"));
        EXPECT_GT(e2e::Inspect(picture.string()).distinctColours, 800u) << picture;
    }
    int swallows = 0;
    bool wasDead = false;
    for (const Json& state : states) {
        swallows += Shows(state, "DeathPanel") && !wasDead ? 1 : 0;
        wasDead = Shows(state, "DeathPanel");
    }
    EXPECT_EQ(swallows, 2) << "swallowed, back, swallowed again";
    const Json atResults = stateAt(resultsFrame);
    EXPECT_TRUE(Shows(atResults, "ComplitePanel"));
    EXPECT_FALSE(Shows(atResults, "DeathPanel")) << "the death banner shows through the results";
    for (const Json& state : states) {
        if (Shows(state, "ComplitePanel")) {
            EXPECT_FALSE(Shows(state, "DeathPanel")) << state.dump();
        }
    }
    EXPECT_GT(e2e::Inspect(results.string()).distinctColours, 300u) << results;
}

}  // namespace
