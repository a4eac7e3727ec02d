// The real game binary renders the RenderDemo scene into a PNG, through SDL's offscreen driver
// (EGL, no display at all) and through a private Xvfb; without any display and without
// --headless/--screenshot it says so in one line and exits with an error.
#include "e2e/Picture.h"
#include "support/Process.h"
#include "support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// The rest of the environment, such as the sanitizers' options, comes from ctest (see
// tests/CMakeLists.txt).
std::vector<std::string> GlEnvironment(std::vector<std::string> environment) {
    environment.push_back("SDL_AUDIODRIVER=dummy");
    return environment;
}

using e2e::Inspect;
using e2e::Picture;

void ExpectRenderedDemo(const std::string& png, const testing_support::ProcessResult& run) {
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(png)) << run.output;
    const Picture picture = Inspect(png);
    EXPECT_EQ(picture.width, 360);
    EXPECT_EQ(picture.height, 640);
    // Sky, ground, buildings, particles and text: far from one flat colour.
    EXPECT_GT(picture.lumaVariance, 100) << png;
    EXPECT_GT(picture.distinctColours, 500u) << png;
}

TEST(RenderScreenshot, OffscreenDriverRendersTheDemoWithoutADisplay) {
    TempDir folder;
    const std::string png = folder.path() + "/demo.png";
    const auto run = RunProcess(
        {WHIRLWIND_BINARY, "--scene", "RenderDemo", "--window", "360x640", "--screenshot", png, "--frames", "20"},
        GlEnvironment({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}), 240);
    ExpectRenderedDemo(png, run);
}

TEST(RenderScreenshot, XvfbWindowRendersTheDemo) {
    if (!testing_support::Xvfb::ProgramAvailable("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed; scripts/install-deps installs it";
    testing_support::Xvfb xvfb;
    ASSERT_TRUE(xvfb.Started()) << xvfb.Error();
    TempDir folder;
    const std::string png = folder.path() + "/demo.png";
    const auto run = RunProcess(
        {WHIRLWIND_BINARY, "--scene", "RenderDemo", "--window", "360x640", "--screenshot", png, "--frames", "20"},
        GlEnvironment({"DISPLAY=" + xvfb.Display(), "SDL_VIDEODRIVER="}), 240);
    ExpectRenderedDemo(png, run);
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The software driver is flushed every few thousand triangles so that its rasteriser threads
// start early; a frame flushed after nearly every draw must be the very picture of one flushed
// once. The ad banner loads in real time, so it is left out.
TEST(RenderScreenshot, FlushingTheSoftwareDriverMidFrameChangesNoPixel) {
    TempDir folder;
    std::vector<std::string> pictures;
    for (const std::string triangles : {"0", "100"}) {
        const std::string png = folder.path() + "/city-" + triangles + ".png";
        const auto run = RunProcess({WHIRLWIND_BINARY, "--scene", "City", "--seed", "7", "--autoplay", "--ads", "off",
                                     "--fixed-dt", "0.0166666667", "--data-dir", folder.path() + "/data-" + triangles,
                                     "--window", "360x640", "--screenshot", png, "--frames", "30", "--verbose"},
                                    GlEnvironment({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                                                   "WHIRLWIND_GL_FLUSH_TRIANGLES=" + triangles}),
                                    240);
        ASSERT_FALSE(run.timedOut) << run.output;
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("a flush every") != std::string::npos, triangles != "0") << run.output;
        EXPECT_GT(Inspect(png).distinctColours, 500u) << png;
        pictures.push_back(FileBytes(png));
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures in " << folder.path() << " differ";
}

TEST(RenderScreenshot, AScreenshotToAFullDiskFailsInOneLine) {
    const auto run = RunProcess(
        {WHIRLWIND_BINARY, "--scene", "Empty", "--window", "90x160", "--screenshot", "/dev/full", "--frames", "2"},
        GlEnvironment({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}), 120);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::istringstream lines(run.output);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            said.push_back(line);
    ASSERT_EQ(said.size(), 1u) << run.output;
    EXPECT_NE(said[0].find("cannot write /dev/full"), std::string::npos) << said[0];
}

TEST(RenderScreenshot, WithoutADisplayTheGameSaysHowToRunInOneLine) {
    const auto run = RunProcess({WHIRLWIND_BINARY, "--scene", "RenderDemo"},
                                {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.exitCode, 0);
    std::istringstream lines(run.output);
    std::string line, all;
    int count = 0;
    while (std::getline(lines, line))
        if (!line.empty())
            ++count, all = line;
    EXPECT_EQ(count, 1) << run.output;
    EXPECT_NE(all.find("no display"), std::string::npos) << all;
    EXPECT_NE(all.find("--headless"), std::string::npos) << all;
    EXPECT_NE(all.find("--screenshot"), std::string::npos) << all;
}

TEST(RenderScreenshot, AnUnreachableDisplayIsReportedInOneLine) {
    const auto run = RunProcess({WHIRLWIND_BINARY, "--scene", "RenderDemo", "--frames", "5"},
                                {"DISPLAY=:1999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    // A screenshot needs no display: it falls back to the offscreen driver.
    TempDir folder;
    const std::string png = folder.path() + "/demo.png";
    const auto shot = RunProcess(
        {WHIRLWIND_BINARY, "--scene", "RenderDemo", "--window", "360x640", "--screenshot", png, "--frames", "20"},
        GlEnvironment({"DISPLAY=:1999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}), 240);
    ExpectRenderedDemo(png, shot);
}

TEST(RenderScreenshot, ScreenshotAndHeadlessTogetherAreRefused) {
    TempDir folder;
    const auto run = RunProcess(
        {WHIRLWIND_BINARY, "--headless", "--frames", "2", "--screenshot", folder.path() + "/never.png"}, {}, 60);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/never.png"));
}

}  // namespace
