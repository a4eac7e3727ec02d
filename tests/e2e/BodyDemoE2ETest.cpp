// The funnel demo in a real window under a private Xvfb: the mouse, moved with xdotool, drags the
// tornado over the square, and the screenshot shows the blue funnel where the pointer sent it.
#include "e2e/GameWindow.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Launches the game twice, holds the pointer near a different corner of the window in each run,
// and compares where the blue pixels lie in the two final screenshots. The fixture supplies the
// virtual display, and its helper carries one run from launch to measured position. Within a run
// the order matters: the scene must be loaded before the pointer moves, and the game must have
// ended before its screenshot is read.
struct Centroid {
    double x = 0, y = 0;  // image pixels, y down
    long pixels = 0;
};

// Where the demo's blue funnel is in the picture.
Centroid BlueCentroid(const std::string& path) {
    Centroid c;
    int width = 0, height = 0, channels = 0;
    unsigned char* image = stbi_load(path.c_str(), &width, &height, &channels, 3);
    // An unreadable image yields zero pixels, which the caller's pixel-count check turns into a
    // test failure.
    if (!image)
        return c;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The load asked for 3 channels, so a pixel takes three bytes whatever the PNG holds:
            // in a 540-wide image, x = 10, y = 2 starts at byte 3 * (1080 + 10) = 3270.
            const unsigned char* p = image + 3 * (static_cast<long>(y) * width + x);
            // Blue must be bright and also lead the other channels: (40, 120, 200) passes, while
            // white fails because its blue does not exceed its red.
            if (p[2] > 120 && p[2] > p[0] + 70 && p[2] > p[1] + 30) {
                c.x += x, c.y += y;
                ++c.pixels;
            }
        }
    stbi_image_free(image);
    if (c.pixels > 0)
        c.x /= static_cast<double>(c.pixels), c.y /= static_cast<double>(c.pixels);
    return c;
}

class BodyDemoE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = e2e::GameWindow::MissingTools(); !missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<e2e::GameWindow>();
        ASSERT_TRUE(display->Started()) << display->Error();
    }

    // Runs the demo with the pointer held at window point (x, y) and returns the funnel's place.
    Centroid FunnelWithPointerAt(int x, int y, const std::string& name) {
        const std::filesystem::path folder = data.path();
        const std::filesystem::path screenshot = folder / (name + ".png");
        // Process appends to its log, so a reused name would leave an old "loaded" line there and
        // end the wait below at once.
        const std::filesystem::path log = folder / (name + ".log");
        e2e::Process game({WHIRLWIND_BINARY, "--scene", "BodyDemo", "--window", "540x960", "--data-dir",
                           folder.string(), "--frames", "900", "--screenshot", screenshot.string(), "--verbose"},
                          {{"DISPLAY", display->Display()}, {"SDL_AUDIODRIVER", "dummy"}}, log.string());
        EXPECT_TRUE(game.Started());
        const std::string window = display->Find(game);
        EXPECT_FALSE(window.empty()) << "no game window\n" << e2e::ReadText(log);
        // Waits at most about 30 s (600 * 50 ms), less if the game exits.
        for (int attempt = 0; attempt < 600 && game.Running(); ++attempt) {
            if (e2e::ReadText(log).find("scene 'BodyDemo' loaded") != std::string::npos)
                break;
            std::this_thread::sleep_for(50ms);
        }
        display->Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        const auto exitCode = game.Wait(240s);
        EXPECT_TRUE(exitCode.has_value() && *exitCode == 0) << e2e::ReadText(log);
        const Centroid funnel = BlueCentroid(screenshot.string());
        EXPECT_GT(funnel.pixels, 500) << "no blue funnel in " << screenshot;
        // HasFailure covers the whole test so far, so a failure in the first run also keeps the
        // second run's picture.
        if (HasFailure())
            std::filesystem::copy_file(screenshot,
                                       std::filesystem::temp_directory_path() / ("whirlwind-" + name + "-failed.png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return funnel;
    }

    std::unique_ptr<e2e::GameWindow> display;
    testing_support::TempDir data;
};

TEST_F(BodyDemoE2ETest, ThePointerDragsTheFunnelOverTheSquare) {
    const Centroid topRight = FunnelWithPointerAt(500, 80, "top-right");
    const Centroid bottomLeft = FunnelWithPointerAt(40, 880, "bottom-left");
    // 270 is half the 540-pixel window width.
    EXPECT_GT(topRight.x, 270) << "right of the centre";
    EXPECT_LT(bottomLeft.x, 270) << "left of the centre";
    EXPECT_LT(topRight.y, bottomLeft.y) << "the top of the window maps to the far side of the square";
}

}  // namespace
