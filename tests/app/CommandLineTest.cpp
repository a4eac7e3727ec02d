// The game's command line, as a user meets it: help, headless runs, clear errors with exit 2.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

TEST(CommandLine, HelpListsEveryFlag) {
    const auto result = RunProcess({WHIRLWIND_BINARY, "--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* flag : {"--headless", "--scene", "--frames", "--fixed-dt", "--seed", "--data-dir", "--help"})
        EXPECT_NE(result.output.find(flag), std::string::npos) << flag;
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
