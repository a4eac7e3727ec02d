// Opening web addresses: only http(s) with a host and no whitespace or control characters; the
// launcher gets exactly `launcher URL` (no shell ever reads the address) and is reaped later.
#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/TempFolder.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::OpenUrl;
using whirlwind::testing::TempFolder;

TEST(OpenUrlCheck, AcceptsOnlyHttpAddressesWithAHost) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // Some rows differ from a good address by one detail: "user@/" and ":80" leave the host empty,
    // "8o" ends in a letter rather than a zero, and "[::1" lacks its closing bracket.
    const Case cases[] = {
        {"https://example.org", true},
        {"HTTPS://example.org", true},
        {"hTtP://example.org/path?q=1#top", true},
        {"http://user@example.org:8080/", true},
        {"http://[::1]:8080/x", true},
        {"https://пример.рф/страница", true},
        {"ftp://x", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://user@/", false},
        {"http://:80", false},
        {"http://host:8o/", false},
        {"http://[::1", false},
        {"https://a b", false},
        {" https://example.org", false},
        {"https://example.org\n--help", false},
        {"https://example.org\t", false},
        {"https://example.org\x7f", false},
        {"http:example.org", false},
        {"https:/example.org", false},
        {"httpx://example.org", false},
        {"", false},
        {"-https://example.org", false},
    };
    // Check returns the reason for refusing an address, and an empty text means it is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(OpenUrl::Check(c.url).empty(), c.accepted) << "'" << c.url << "': " << OpenUrl::Check(c.url);
    EXPECT_FALSE(OpenUrl::Check(std::string_view("https://exa\0mple.org", 20)).empty()) << "an embedded NUL";
}

// Points the launcher at a script that records its argument vector, one argument per line
// after their count.
class OpenUrlLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        script = folder / "opener.sh";
        record = folder / "argv.txt";
        std::ofstream out(script);
        // The script writes to a temporary name and then renames it, so the record appears
        // complete or not at all, and a reader that waits for the file cannot see half of it. One
        // argument gives two lines: "1" and the argument.
        out << "#!/bin/sh\n"
               "sleep \"${OPENER_DELAY:-0}\"\n"
               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
               "mv \"$0.tmp\" \""
            << record.string() << "\"\n";
        // Closed before it is run: this flushes the text, and Linux refuses to execute a file that
        // is still open for writing.
        out.close();
        chmod(script.c_str(), 0755);
        setenv(OpenUrl::kLauncherVariable, script.c_str(), 1);
    }
    void TearDown() override {
        // Waiting comes first, since a script still running needs the temporary folder, which is
        // removed with the fixture's members after TearDown.
        WaitForLaunchers();
        unsetenv(OpenUrl::kLauncherVariable);
        unsetenv("OPENER_DELAY");
    }

    static void WaitForLaunchers() {
        // ReapFinished returns how many launchers are still running. The wait gives up after 500
        // rounds of 10 ms, about 5 seconds, so a stuck launcher cannot hang the tests.
        for (int i = 0; i < 500 && OpenUrl::ReapFinished() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::vector<std::string> RecordedArguments() {
        // Also limited to about 5 seconds; if the record does not appear, the result is empty and
        // the caller's comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempFolder folder;
    std::filesystem::path script;
    std::filesystem::path record;
};

TEST_F(OpenUrlLaunch, LauncherGetsTheAddressAsItsOnlyArgument) {
    // A shell reading this would run `touch pwned`, with ${IFS} supplying the space that an
    // address may not contain.
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}pwned);x='y'|z";
    ASSERT_TRUE(OpenUrl::Open(url));
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"1", url}));
    // The relative name is looked up in the test's working directory. The record has been read by
    // now, so the launcher has already handled the address.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenUrlLaunch, RefusedAddressStartsNothingAndLogsWhy) {
    engine::LogCapture log;
    EXPECT_FALSE(OpenUrl::Open("javascript:alert(1)"));
    EXPECT_FALSE(OpenUrl::Open("https://a b"));
    EXPECT_EQ(log.CountErrors(), 2);
    EXPECT_TRUE(log.Contains("javascript:alert(1)"));
    // A launcher started by mistake would run in the background, so it gets 100 ms to leave a
    // record before its absence means anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(OpenUrlLaunch, ControlCharactersNeverReachTheLog) {
    engine::LogCapture log;
    EXPECT_FALSE(OpenUrl::Open("https://example.org\n[error] forged line"));
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
}

TEST_F(OpenUrlLaunch, ReturnsWhileTheLauncherRunsAndReapsItAfterwards) {
    // The script sleeps for this second before it writes or exits, so the first ReapFinished below
    // finds it still running.
    setenv("OPENER_DELAY", "1", 1);
    ASSERT_TRUE(OpenUrl::Open("https://example.org"));
    EXPECT_EQ(OpenUrl::ReapFinished(), 1) << "still running: not waited for";
    EXPECT_EQ(RecordedArguments().size(), 2u);
    // The record appears just before the script exits, so having read it does not yet mean the
    // process can be collected.
    WaitForLaunchers();
    EXPECT_EQ(OpenUrl::ReapFinished(), 0) << "collected, no zombie left";
}

TEST_F(OpenUrlLaunch, MissingLauncherFailsWithALogLine) {
    // Replaces the script that SetUp installed; TearDown unsets the variable either way.
    setenv(OpenUrl::kLauncherVariable, (folder / "no-such-program").c_str(), 1);
    engine::LogCapture log;
    EXPECT_FALSE(OpenUrl::Open("https://example.org"));
    EXPECT_TRUE(log.Contains("could not start"));
}

}  // namespace
