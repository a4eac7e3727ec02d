// The game's command line, as a user meets it: help, headless runs, clear errors with exit 2.
#include "engine/platform/SettingsStore.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// The lines of a run's output that say something.
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

TEST(CommandLine, HelpListsEveryFlagAndTheScenesByName) {
    const auto result = RunProcess({WHIRLWIND_BINARY, "--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* flag :
         {"--headless", "--scene", "--frames", "--fixed-dt", "--seed", "--data-dir", "--ads", "--help"})
        EXPECT_NE(result.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(result.output.find("City, Empty, Harbor, Menu, RenderDemo, Shop, UiDemo"), std::string::npos)
        << result.output;
}

// The headless example of the README: the autopilot plays one whole match and the run ends with it.
TEST(CommandLine, HeadlessAutoplayPlaysOneMatchToItsEnd) {
    TempDir data;
    const auto result = RunProcess({WHIRLWIND_BINARY, "--headless", "--autoplay", "--match-seconds", "2", "--seed", "3",
                                    "--data-dir", data.path()},
                                   {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Lines(result.output).empty()) << result.output;
    // The match was counted: it ended rather than running out of frames.
    engine::SettingsStore store(std::filesystem::path(data.path()) / "settings.db");
    EXPECT_EQ(store.GetInt("WhirlwindGameCount", 0), 1);
}

// Failures that used to pass for success: each exits non-zero with one clear line.
TEST(CommandLine, AReportThatCannotBeWrittenFailsInOneLine) {
    TempDir data;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        // Said before the match starts.
        {{"--report", data.path() + "/missing/folder/report.json"}, 2, "cannot write the report to"},
        // Found only when the report is written: the disk is full.
        {{"--report", "/dev/full"}, 1, "cannot write the match report to /dev/full"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{WHIRLWIND_BINARY,  "--headless", "--scene",    "City",
                                           "--match-seconds", "1",          "--data-dir", data.path()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = RunProcess(arguments, {"SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        const auto lines = Lines(result.output);
        ASSERT_EQ(lines.size(), 1u) << result.output;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

TEST(CommandLine, AnUnusableDataFolderIsSaidOnce) {
    TempDir data;
    std::ofstream(data.path() + "/file") << "in the way";
    const auto result = RunProcess(
        {WHIRLWIND_BINARY, "--headless", "--scene", "City", "--frames", "5", "--data-dir", data.path() + "/file/data"},
        {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const auto lines = Lines(result.output);
    ASSERT_EQ(lines.size(), 1u) << result.output;
    EXPECT_NE(lines[0].find("Data directory: cannot create"), std::string::npos) << lines[0];
}

TEST(CommandLine, HeadlessRunOfAKnownSceneExitsZero) {
    TempDir data;
    const auto result = RunProcess({WHIRLWIND_BINARY, "--headless", "--scene", "Empty", "--frames", "30", "--fixed-dt",
                                    "0.02", "--seed", "7", "--data-dir", data.path()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(CommandLine, BadArgumentsPrintAClearMessageAndExitTwo) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--scene", "Nowhere", "--frames", "3"}, "unknown scene 'Nowhere'"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--headless", "--scene", "Empty", "--frames"}, "--frames needs a value"},
        {{"--headless", "--scene", "Empty", "--frames", "ten"}, "--frames ten"},
        {{"--headless", "--scene", "Empty", "--frames", "0"}, "--frames 0"},
        {{"--headless", "--scene", "Empty", "--frames", "5", "--fixed-dt", "-1"}, "--fixed-dt -1"},
        {{"--headless", "--scene", "Empty", "--frames", "5", "--seed", "x"}, "--seed x"},
        {{"--headless", "--scene", "Empty"}, "--headless needs --frames"},
        {{"--headless", "--scene", "", "--frames", "3"}, "expected a scene name"},
        // Rounds to a step of 0 seconds.
        {{"--headless", "--scene", "Empty", "--frames", "3", "--fixed-dt", "1e-50"}, "--fixed-dt 1e-50"},
        // No match would ever end to be reported.
        {{"--headless", "--scene", "Empty", "--report", "/dev/null"}, "--report needs an arena with a match"},
        {{"--headless", "--scene", "UiDemo", "--frames", "3", "--autoplay"}, "--autoplay needs an arena"},
        {{"--headless", "--scene", "Empty", "--frames", "5", "--ads", "fill=2"}, "fill expects a number from 0 to 1"},
        {{"--headless", "--scene", "Empty", "--frames", "5", "--ads", "on"}, "expected key=value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{WHIRLWIND_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = RunProcess(arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

}  // namespace
