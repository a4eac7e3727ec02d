// The game's real window under a private Xvfb: it opens as "Whirlwind" at 540 × 960 (or the
// --window size), holds at most 60 frames a second, and a quit request (SIGTERM, which SDL
// turns into its quit event, as the window's close button does) ends the game with exit code 0.
#include "e2e/E2eProcess.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace std::chrono_literals;

class WindowE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::Xvfb::ProgramAvailable("Xvfb") || !testing_support::Xvfb::ProgramAvailable("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed; scripts/install-deps installs them";
        xvfb = std::make_unique<testing_support::Xvfb>();
        ASSERT_TRUE(xvfb->Started()) << xvfb->Error();
        std::string pattern = (std::filesystem::temp_directory_path() / "whirlwind-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The sanitizers' options come from ctest (see tests/CMakeLists.txt).
        environment = {{"DISPLAY", xvfb->Display()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
    }
    void TearDown() override {
        game.reset();
        xvfb.reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    void Start(std::vector<std::string> extra) {
        std::vector<std::string> arguments{WHIRLWIND_BINARY, "--scene", "RenderDemo"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        game = std::make_unique<e2e::Process>(arguments, environment, (folder / "game.log").string());
        ASSERT_TRUE(game->Started());
    }

    // The id of the game's window once it is mapped; empty after 30 s.
    std::string FindWindow() {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline && game->Running()) {
            const auto found =
                e2e::RunTool({"xdotool", "search", "--onlyvisible", "--name", "^Whirlwind$"}, environment, 5s);
            if (found.exitCode == 0 && !found.output.empty())
                return found.output.substr(0, found.output.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    std::string Log() const {
        std::ifstream file(folder / "game.log");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<testing_support::Xvfb> xvfb;
    std::unique_ptr<e2e::Process> game;
    std::filesystem::path folder;
    e2e::Environment environment;
};

TEST_F(WindowE2ETest, OpensAtPhoneSizeAndQuitsCleanly) {
    Start({});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << Log();
    const auto geometry = e2e::RunTool({"xdotool", "getwindowgeometry", window}, environment);
    EXPECT_NE(geometry.output.find("540x960"), std::string::npos) << geometry.output;
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(game->Running()) << Log();
    game->Signal(SIGTERM);
    const auto exitCode = game->Wait(15s);
    ASSERT_TRUE(exitCode.has_value()) << "the game did not end after the quit request";
    EXPECT_EQ(*exitCode, 0) << Log();
}

TEST_F(WindowE2ETest, WindowFlagSetsTheSizeAndFramesAreCappedAtSixtyPerSecond) {
    const auto started = std::chrono::steady_clock::now();
    Start({"--window", "400x300", "--frames", "90"});
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << Log();
    const auto geometry = e2e::RunTool({"xdotool", "getwindowgeometry", window}, environment);
    EXPECT_NE(geometry.output.find("400x300"), std::string::npos) << geometry.output;
    const auto exitCode = game->Wait(60s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0) << Log();
    // 90 frames at no more than 60 a second take at least 1.5 s (a slower machine only adds).
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1400ms);
}

}  // namespace
