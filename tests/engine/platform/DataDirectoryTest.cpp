// Where the game's data goes: the --data-dir override, the XDG data home, the home fallback, and
// creating the folder on first use.
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataDirectory;
using engine::LogCapture;
using whirlwind::testing::TempFolder;

// Sets or unsets one environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name(name) {
        // The old value is copied before Apply, because the pointer from getenv may no longer be
        // valid once setenv or unsetenv changes the variable. If the variable was not set,
        // `previous` stays empty and the destructor unsets it again.
        if (const char* old = std::getenv(name))
            previous = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(previous); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // An empty string and no value are different: "" sets the variable to nothing, while nullopt
    // removes it. The "empty xdg" and "no xdg" cases depend on this.
    void Apply(const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object; the tests pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

// The folder is named after the running application.
engine::ApplicationOptions Named(const char* name) {
    engine::ApplicationOptions options;
    options.headless = true;
    options.name = name;
    return options;
}

class DataDirectoryTest : public ::testing::Test {
protected:
    // The override is static and would carry over into the next test. An empty path clears it,
    // after which the environment decides again.
    void TearDown() override { DataDirectory::SetOverride({}); }
    // Built before each test body and destroyed after TearDown, so the application whose name ends
    // the expected paths exists during every lookup.
    engine::Application application{Named("whirlwind")};
};

TEST_F(DataDirectoryTest, ResolvesOverrideThenXdgDataHomeThenHome) {
    // The account's home comes from the password database, not from HOME, so it stays the right
    // answer for the rows where HOME is missing or relative.
    const std::string account = getpwuid(getuid())->pw_dir;
    struct Case {
        const char* name;
        std::optional<std::string> overrideDirectory;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // In the second row the doubled slash and the "." drop out and "saves/.." cancels itself,
    // which leaves "/games/data".
    const Case cases[] = {
        {"override wins", "/games/data", "/xdg", "/home/p", "/games/data"},
        {"override is normalised", "/games//data/./saves/..", std::nullopt, "/home/p", "/games/data"},
        {"trailing slash", "/games/data/", std::nullopt, "/home/p", "/games/data"},
        {"xdg data home", std::nullopt, "/xdg", "/home/p", "/xdg/whirlwind"},
        {"relative xdg is ignored", std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/whirlwind"},
        {"empty xdg is ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/whirlwind"},
        {"no xdg", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/whirlwind"},
        {"no home: the account's", std::nullopt, std::nullopt, std::nullopt, account + "/.local/share/whirlwind"},
        {"relative home: the account's", std::nullopt, std::nullopt, "home", account + "/.local/share/whirlwind"},
    };
    for (const Case& c : cases) {
        // Both guards end with the iteration, so each case starts from the real environment, and a
        // nullopt hides whatever the user running the tests has set.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        DataDirectory::SetOverride(c.overrideDirectory ? fs::path(*c.overrideDirectory) : fs::path{});
        // Paths compare element by element, and a trailing slash counts as an extra empty element,
        // so "/games/data/" would not equal "/games/data" here.
        EXPECT_EQ(DataDirectory::Resolve(), fs::path(c.expected)) << c.name;
    }
}

TEST_F(DataDirectoryTest, TheCacheFolderIsInTheOverrideElseXdgCacheHomeElseHome) {
    struct Case {
        const char* name;
        std::optional<std::string> overrideDirectory;
        std::optional<std::string> xdgCacheHome;
        std::string expected;
    };
    // Under an override the folder is plain "cache", without the application's name; under the XDG
    // or home folder the name is appended.
    const Case cases[] = {
        {"inside the override, so that tests isolate it", "/games/data", "/xdg", "/games/data/cache"},
        {"xdg cache home", std::nullopt, "/xdg", "/xdg/whirlwind"},
        {"relative xdg is ignored", std::nullopt, "relative", "/home/p/.cache/whirlwind"},
        {"no xdg", std::nullopt, std::nullopt, "/home/p/.cache/whirlwind"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment xdg("XDG_CACHE_HOME", c.xdgCacheHome);
        ScopedEnvironment home("HOME", "/home/p");
        DataDirectory::SetOverride(c.overrideDirectory ? fs::path(*c.overrideDirectory) : fs::path{});
        EXPECT_EQ(DataDirectory::CacheFolder(), fs::path(c.expected)) << c.name;
    }
}

TEST_F(DataDirectoryTest, ARelativeOverrideIsFixedToTheDirectoryItWasGivenIn) {
    TempFolder folder;
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is put back before Resolve runs, so a
    // path resolved only at that point would land in the wrong place, and before the temporary
    // folder goes away.
    fs::current_path(folder.Path());
    DataDirectory::SetOverride("saves");
    fs::current_path(before);
    // The current directory is reported with symbolic links resolved, so the expected path needs
    // canonical in case the temporary folder is reached through a link.
    EXPECT_EQ(DataDirectory::Resolve(), fs::canonical(folder.Path()) / "saves");
}

TEST_F(DataDirectoryTest, GetCreatesTheMissingFoldersOwnerOnly) {
    TempFolder folder;
    // Neither "deep" nor "share" exists yet, so Get has to make three levels, the last being
    // "whirlwind".
    ScopedEnvironment xdg("XDG_DATA_HOME", (folder / "deep" / "share").string());
    LogCapture capture;
    const fs::path directory = DataDirectory::Get();
    EXPECT_EQ(directory, folder / "deep" / "share" / "whirlwind");
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
    EXPECT_EQ(DataDirectory::Get(), directory);  // a second call finds it
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST_F(DataDirectoryTest, GetKeepsTheModeOfAFolderThatExists) {
    TempFolder folder;
    fs::create_directory(folder / "mine");
    // Mode 0750 differs from the 0700 that a newly made folder gets, so a Get that reset the mode
    // would be noticed.
    fs::permissions(folder / "mine", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    DataDirectory::SetOverride(folder / "mine");
    EXPECT_EQ(DataDirectory::Get(), folder / "mine");
    EXPECT_EQ(fs::status(folder / "mine").permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(DataDirectoryTest, GetGivesNothingAndOneErrorWhenTheFolderCannotBeMade) {
    TempFolder folder;
    std::ofstream(folder / "file") << "in the way";
    // Two ways to fail: the path itself is a regular file, or its parent is one.
    const fs::path cases[] = {folder / "file", folder / "file" / "data"};
    for (const fs::path& overrideDirectory : cases) {
        DataDirectory::SetOverride(overrideDirectory);
        LogCapture capture;
        EXPECT_EQ(DataDirectory::Get(), fs::path{}) << overrideDirectory;
        // The store, the leaderboard and the screenshots all ask: the trouble is said once.
        EXPECT_EQ(DataDirectory::Get(), fs::path{}) << overrideDirectory;
        EXPECT_EQ(capture.CountErrors(), 1) << overrideDirectory;
    }
    // Once the folder works, a new trouble with it is said again.
    DataDirectory::SetOverride(folder / "good");
    EXPECT_EQ(DataDirectory::Get(), folder / "good");
    // This same path already logged its error in the loop. The successful Get in between is what
    // makes it count as new trouble, so one more error is expected.
    DataDirectory::SetOverride(folder / "file");
    LogCapture capture;
    EXPECT_EQ(DataDirectory::Get(), fs::path{});
    EXPECT_EQ(capture.CountErrors(), 1);
}

}  // namespace
