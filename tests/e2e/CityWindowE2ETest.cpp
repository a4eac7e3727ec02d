// The City in a real window under a private Xvfb, played as a person would: held keys, then a
// mouse drag on the joystick. The game's report says where the tornado went; its screenshot of
// the window is checked for content (and kept for a look when the test fails).
#include "e2e/GameWindow.h"
#include "e2e/Picture.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

class CityWindowE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
    }

    // Runs the City for `frames` frames, doing `play` once the window is up.
    void Play(int frames, const std::function<void(const std::string& window)>& play) {
        const std::filesystem::path folder = data.path();
        report = folder / "report.json";
        screenshot = folder / "city.png";
        log = folder / "game.log";
        e2e::Process game({WHIRLWIND_BINARY, "--scene", "City", "--window", "540x960", "--seed", "5", "--data-dir",
                           folder.string(), "--frames", std::to_string(frames), "--report", report.string(),
                           "--screenshot", screenshot.string(), "--verbose"},
                          {{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
        ASSERT_TRUE(game.Started());
        const std::string window = display->Find(game);
        ASSERT_FALSE(window.empty()) << "no game window\n" << GameLog();
        // Input sent while the scene is still loading would all arrive in its first frame.
        for (int attempt = 0; attempt < 600 && game.Running(); ++attempt) {
            if (GameLog().find("scene 'City' loaded") != std::string::npos)
                break;
            std::this_thread::sleep_for(100ms);
        }
        play(window);
        const auto exitCode = game.Wait(240s);
        ASSERT_TRUE(exitCode.has_value()) << "the game did not finish its frames\n" << GameLog();
        EXPECT_EQ(*exitCode, 0) << GameLog();
    }

    e2e::ToolResult Xdotool(std::vector<std::string> arguments) { return display->Xdotool(std::move(arguments)); }

    Json Report() const {
        std::ifstream in(report);
        return Json::parse(in, nullptr, /*allow_exceptions=*/false);
    }

    std::string GameLog() const { return e2e::ReadText(log); }

    // Player's displacement from its spawn point on the ground plane.
    static std::pair<float, float> Moved(const Json& state) {
        return {state["playerPosition"]["x"].get<float>() - state["spawnPoint"]["x"].get<float>(),
                state["playerPosition"]["z"].get<float>() - state["spawnPoint"]["z"].get<float>()};
    }

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
    std::filesystem::path report, screenshot, log;
};

TEST_F(CityWindowE2ETest, HeldKeysSteerTheTornadoAndTheScreenshotShowsTheCity) {
    Play(420, [&](const std::string& window) {
        Xdotool({"mousemove", "--window", window, "270", "480"});
        Xdotool({"keydown", "w"});
        std::this_thread::sleep_for(4s);
        Xdotool({"keydown", "d"});
    });
    Xdotool({"keyup", "w", "keyup", "d"});
    const Json state = Report();
    ASSERT_TRUE(state.is_object()) << GameLog();
    const auto [dx, dz] = Moved(state);
    EXPECT_GT(dz, 5) << "W moves the tornado away from the camera";
    EXPECT_GT(dx, 1) << "D moves it to the right";

    const e2e::Picture picture = e2e::Inspect(screenshot.string());
    EXPECT_EQ(picture.width, 540) << "no screenshot at " << screenshot;
    EXPECT_EQ(picture.height, 960);
    EXPECT_GT(picture.distinctColours, 800u) << "a blank or flat screenshot: " << screenshot;
    if (HasFailure())
        std::filesystem::copy_file(screenshot, std::filesystem::temp_directory_path() / "whirlwind-city-failed.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(CityWindowE2ETest, MouseDragOnTheJoystickSteersTheTornado) {
    Play(360, [&](const std::string& window) {
        // Press low on the screen, then drag to the left and up, as a thumb would.
        std::vector<std::string> drag{"mousemove", "--window", window, "270", "760", "mousedown", "1", "sleep", "0.3"};
        for (int step = 1; step <= 6; ++step) {
            for (const std::string& part :
                 {std::string("mousemove"), std::string("--window"), window, std::to_string(270 - 12 * step),
                  std::to_string(760 - 12 * step), std::string("sleep"), std::string("0.1")})
                drag.push_back(part);
        }
        Xdotool(drag);
    });
    Xdotool({"mouseup", "1"});
    const Json state = Report();
    ASSERT_TRUE(state.is_object()) << GameLog();
    const auto [dx, dz] = Moved(state);
    EXPECT_LT(dx, -3) << "dragging left steers left";
    EXPECT_GT(dz, 3) << "dragging up steers away from the camera";
}

}  // namespace
