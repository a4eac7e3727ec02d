// Every sound of the game rendered to a WAV file by the project's tool and measured by an
// ordinary audio tool (sox), as docs/audio.md lists them: the length it should have, a peak
// below full scale, no clipped stretch, and something to hear. Also what makes a loop or a
// single shot sound clean: no click at a shot's ends, no seam where a tune starts over.
#include "e2e/E2eProcess.h"
#include "services/SoundBank.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

namespace {

// A figure of `sox FILE -n stats`, such as "Pk lev dB"; NaN when it is not there.
double Figure(const std::string& stats, const std::string& name) {
    const std::regex line(name + R"(\s+(-?[0-9.]+|-inf))");
    std::smatch match;
    if (!std::regex_search(stats, match, line))
        return std::nan("");
    return match[1] == "-inf" ? -INFINITY : std::stod(match[1]);
}

bool SoxAvailable() {
    return e2e::RunTool({"sox", "--version"}, {}).exitCode == 0;
}

TEST(SoundRender, EachSoundIsWrittenAndMeasuresClean) {
    if (!SoxAvailable())
        GTEST_SKIP() << "sox is not installed; scripts/install-deps installs it";
    testing_support::TempDir folder;
    const e2e::ToolResult rendered = e2e::RunTool({WHIRLWIND_SOUNDS_BINARY, folder.path()}, {});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
    for (const GameSound sound : kAllGameSounds) {
        const engine::SoundClip clip = SoundBank::Render(sound);
        const std::filesystem::path file = std::filesystem::path(folder.path()) / (clip.name + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const e2e::ToolResult stats =
            e2e::RunTool({"sox", file.string(), "-n", "stats"}, {}, std::chrono::seconds(20), /*withStderr=*/true);
        ASSERT_EQ(stats.exitCode, 0) << stats.output;
        EXPECT_NEAR(Figure(stats.output, "Length s"), clip.Seconds(), 0.001) << clip.name;
        EXPECT_LT(Figure(stats.output, "Pk lev dB"), -0.5) << clip.name << ": at or near full scale\n" << stats.output;
        EXPECT_EQ(Figure(stats.output, "Flat factor"), 0) << clip.name << ": clipped\n" << stats.output;
        EXPECT_GT(Figure(stats.output, "RMS lev dB"), -30) << clip.name << ": too quiet to hear\n" << stats.output;
    }
}

TEST(SoundRender, ShotsStartAndEndInSilenceAndTunesLoopWithoutASeam) {
    for (const GameSound sound : kAllGameSounds) {
        const engine::SoundClip clip = SoundBank::Render(sound);
        ASSERT_GT(clip.samples.size(), 100u) << clip.name;
        const float first = clip.samples.front();
        const float last = clip.samples.back();
        if (IsMusic(sound)) {
            EXPECT_LT(std::abs(last - first), 0.05f) << clip.name << " jumps where it starts over";
        } else {
            EXPECT_LT(std::abs(first), 0.05f) << clip.name << " clicks as it starts";
            EXPECT_LT(std::abs(last), 0.02f) << clip.name << " clicks as it stops";
        }
    }
}

}  // namespace
