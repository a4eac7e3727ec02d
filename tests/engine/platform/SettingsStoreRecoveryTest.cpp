// The settings store meeting a file it cannot use: the file is kept aside, one error is logged and
// play goes on from defaults; a good file is never moved, and when nothing works, memory serves.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RawDatabase.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::SettingsStore;
using whirlwind::testing::RawDatabase;
using whirlwind::testing::TempFolder;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A real store of several pages, checkpointed into the one file.
void MakeGoodStore(const fs::path& file) {
    SettingsStore store(file);
    for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.SetInt("GameCount", 5);
}

void Overwrite(const fs::path& file, long offset, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << bytes;
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.db.bad-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// What the game sees when it opens the store, gathered so that it can also cross from a child
// process that runs without root's rights.
struct Outcome {
    int errors = -1;
    bool mentionsMove = false;
    bool persistent = false;
    int gameCount = -1;   // GameCount read with the default 50
    int afterWrite = -1;  // GameCount read back after writing 77
};

Outcome OpenAndUse(const fs::path& file) {
    LogCapture capture;
    SettingsStore store(file);
    Outcome outcome;
    outcome.errors = capture.CountErrors();
    outcome.mentionsMove = capture.Contains("moved it to");
    outcome.persistent = store.IsPersistent();
    outcome.gameCount = store.GetInt("GameCount", 50);
    store.SetInt("GameCount", 77);
    outcome.afterWrite = store.GetInt("GameCount", 50);
    return outcome;
}

// Root may read and write everything, so permission cases run in a child that gives up root for
// the "nobody" account. Nothing when that is impossible (the caller skips).
std::optional<Outcome> OpenAndUseWithoutRoot(const fs::path& file) {
    if (geteuid() != 0)
        return OpenAndUse(file);
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(77);
        const Outcome outcome = OpenAndUse(file);
        const bool sent = write(fds[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    Outcome outcome;
    const bool received = read(fds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return outcome;
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool movedAside;        // false: the file is good and must be used as it is
    int gameCount;          // what the first read gives: 50 is the default, 5 the stored value
    bool dropRoot = false;  // a permission case: root ignores permissions
};

const BadFileCase kBadFileCases[] = {
    {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(4096, '\x5a') + "not a database"); }, true, 50},
    {"short text", [](const fs::path& f) { WriteBytes(f, "GameCount=5\n"); }, true, 50},
    {"truncated to three pages",
     [](const fs::path& f) {
         MakeGoodStore(f);
         fs::resize_file(f, 3 * 4096);
     },
     true, 50},
    {"truncated inside the header",
     [](const fs::path& f) {
         MakeGoodStore(f);
         fs::resize_file(f, 50);
     },
     true, 50},
    {"damaged header",
     [](const fs::path& f) {
         MakeGoodStore(f);
         Overwrite(f, 0, "SQLite format 0");
     },
     true, 50},
    {"damaged page",
     [](const fs::path& f) {
         MakeGoodStore(f);
         Overwrite(f, 2 * 4096, std::string(4096, '\xff'));
     },
     true, 50},
    {"a directory",
     [](const fs::path& f) {
         fs::create_directory(f);
         WriteBytes(f / "inside", "kept");
     },
     true, 50},
    {"another program's database",
     [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec("CREATE TABLE settings (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO settings VALUES (1, 'x');");
     },
     true, 50},
    // Typed columns convert values: integers would come back as text and read as defaults.
    {"a settings table whose value column holds text",
     [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec(
             "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value TEXT) WITHOUT ROWID;"
             "INSERT INTO settings VALUES ('GameCount', 5);");
     },
     true, 50},
    {"a settings table whose value column holds integers",
     [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec(
             "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID;"
             "INSERT INTO settings VALUES ('GameCount', 5);");
     },
     true, 50},
    {"a settings table whose value column is a blob",
     [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec(
             "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value BLOB) WITHOUT ROWID;"
             "INSERT INTO settings VALUES ('GameCount', 5);");
     },
     false, 5},
    {"damaged database with its log",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // Leave the log and its index behind, as a killed game does.
         RawDatabase raw(f);
         sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         raw.Exec("INSERT INTO settings VALUES ('late', 1)");
         Overwrite(f, 0, "SQLite format 0");
         ASSERT_TRUE(fs::exists(f.string() + "-wal"));
     },
     true, 50},
    // Every page reads well, but a key's bytes changed so that the keys are out of order: a
    // lookup then misses rows, and a write seemed to succeed but did not read back.
    {"keys out of order",
     [](const fs::path& f) {
         {
             SettingsStore store(f);
             store.SetInt("Akey", 1);
             store.SetInt("GameCount", 5);
             store.SetInt("Mkey", 2);
         }
         const std::string bytes = ReadBytes(f);
         const size_t at = bytes.find("Akey");
         ASSERT_NE(at, std::string::npos);
         Overwrite(f, static_cast<long>(at), "Zkey");
     },
     true, 50},
    // A record of the schema whose header claims a huge field: SQLite answers "out of memory"
    // for it, at every start, though the machine has memory.
    {"a schema record SQLite answers out of memory for",
     [](const fs::path& f) {
         {
             SettingsStore store(f);
             store.SetInt("GameCount", 5);
         }
         const size_t at = ReadBytes(f).find("tablesettings");
         ASSERT_NE(at, std::string::npos);
         Overwrite(f, static_cast<long>(at) - 9, std::string(9, '\xff'));
     },
     true, 50},
    // The header's schema format (its low byte counts) is one this SQLite does not know: it
    // answers with an SQL error, at every start.
    {"a schema format SQLite cannot read",
     [](const fs::path& f) {
         MakeGoodStore(f);
         Overwrite(f, 47, "\x05");
     },
     true, 50},
    // A write version newer than SQLite knows: it opens the file read-only, so every write fails.
    {"a file format SQLite may only read",
     [](const fs::path& f) {
         MakeGoodStore(f);
         Overwrite(f, 18, "\x03");
     },
     true, 50},
    {"no permission to read",
     [](const fs::path& f) {
         MakeGoodStore(f);
         fs::permissions(f, fs::perms::none);
     },
     true, 50, true},
    {"no permission to write",
     [](const fs::path& f) {
         MakeGoodStore(f);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     true, 50, true},
    {"empty file", [](const fs::path& f) { WriteBytes(f, ""); }, false, 50},
    {"good database beside a garbage log",
     [](const fs::path& f) {
         MakeGoodStore(f);
         WriteBytes(f.string() + "-wal", std::string(1000, 'g'));
     },
     false, 5},
};

TEST(SettingsStoreRecovery, EachKindOfBadFileIsMovedAsideAndPlayGoesOnFromDefaults) {
    for (const BadFileCase& c : kBadFileCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "settings.db";
        c.make(file);
        const bool wasDirectory = fs::is_directory(file);
        const std::string original = wasDirectory ? "" : ReadBytes(file);
        const bool hadLog = fs::exists(file.string() + "-wal");
        const std::string originalLog = hadLog ? ReadBytes(file.string() + "-wal") : "";

        std::optional<Outcome> outcome;
        if (c.dropRoot) {
            fs::permissions(folder.Path(), fs::perms::all);  // the unprivileged child must rename in it
            outcome = OpenAndUseWithoutRoot(file);
            if (!outcome) {
                ADD_FAILURE() << "could not run without root's rights";
                continue;
            }
        } else {
            outcome = OpenAndUse(file);
        }

        EXPECT_TRUE(outcome->persistent);
        EXPECT_EQ(outcome->gameCount, c.gameCount);
        EXPECT_EQ(outcome->afterWrite, 77);
        const std::vector<fs::path> moved = MovedAside(folder.Path());
        if (!c.movedAside) {
            EXPECT_EQ(outcome->errors, 0);
            EXPECT_TRUE(moved.empty());
            continue;
        }
        EXPECT_EQ(outcome->errors, 1);
        EXPECT_TRUE(outcome->mentionsMove);
        ASSERT_FALSE(moved.empty());
        // The moved file is exactly what was there, so that nothing is lost for a rescue.
        const fs::path& aside = moved.front();
        if (wasDirectory) {
            EXPECT_EQ(ReadBytes(aside / "inside"), "kept");
        } else {
            EXPECT_TRUE(ReadBytes(aside) == original) << "the moved file differs from what was there";
        }
        if (hadLog) {
            EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == originalLog) << "the moved log differs";
            EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
        }
        // The fresh store is a healthy file: it opens without a word and keeps what was written.
        LogCapture reopened;
        const SettingsStore again(file);
        EXPECT_EQ(again.GetInt("GameCount", 50), 77);
        EXPECT_EQ(reopened.CountErrors(), 0);
        EXPECT_EQ(MovedAside(folder.Path()).size(), moved.size());
    }
}

TEST(SettingsStoreRecovery, ASecondBadFileNeverReplacesTheFirstOneMovedAside) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    WriteBytes(file, "first bad file");
    OpenAndUse(file);
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    WriteBytes(file, "second bad file");
    EXPECT_EQ(OpenAndUse(file).errors, 1);

    const std::vector<fs::path> moved = MovedAside(folder.Path());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

struct NoFileCase {
    const char* name;
    std::function<fs::path(const TempFolder& folder)> make;  // returns the store's path
    bool dropRoot;
};

TEST(SettingsStoreRecovery, WithNoUsableFileTheStoreWorksInMemoryAndLeavesTheFileAlone) {
    const NoFileCase cases[] = {
        {"the folder is a file",
         [](const TempFolder& folder) {
             WriteBytes(folder / "data", "a file where the folder should be");
             return folder / "data" / "settings.db";
         },
         false},
        {"a bad file in a folder that cannot be written",
         [](const TempFolder& folder) {
             WriteBytes(folder / "settings.db", "garbage that cannot be moved");
             fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
             if (geteuid() != 0)
                 fs::permissions(folder.Path(), fs::perms::owner_write, fs::perm_options::remove);
             return folder / "settings.db";
         },
         true},
    };
    for (const NoFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = c.make(folder);
        const bool existed = fs::exists(file);
        const std::string original = existed ? ReadBytes(file) : "";

        const std::optional<Outcome> outcome = c.dropRoot ? OpenAndUseWithoutRoot(file) : OpenAndUse(file);
        ASSERT_TRUE(outcome) << "could not run without root's rights";
        EXPECT_EQ(outcome->errors, 1);
        EXPECT_FALSE(outcome->persistent);
        EXPECT_EQ(outcome->gameCount, 50);
        EXPECT_EQ(outcome->afterWrite, 77);  // the session keeps what it writes
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(ReadBytes(file), original);
        }
        if (fs::is_directory(file.parent_path())) {
            EXPECT_TRUE(MovedAside(file.parent_path()).empty());
        }
    }
}

// A file another instance holds locked is not bad: it is waited for, then left alone.
TEST(SettingsStoreRecovery, AFileLockedByAnotherInstanceIsNeverMovedAside) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    MakeGoodStore(file);
    {
        RawDatabase holder(file);
        ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = 6 WHERE "
                              "key = 'GameCount';"),
                  "");
        const Outcome outcome = OpenAndUse(file);
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_FALSE(outcome.persistent);
        EXPECT_EQ(outcome.gameCount, 50);
        EXPECT_EQ(holder.Exec("COMMIT"), "");
    }
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    const SettingsStore store(file);
    EXPECT_EQ(store.GetInt("GameCount", 50), 6);
}

TEST(SettingsStoreRecovery, AWriteBlockedByAnotherInstanceLogsOneErrorAndKeepsTheOldValue) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    SettingsStore store(file);
    store.SetInt("GameCount", 1);
    RawDatabase other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; INSERT INTO settings VALUES ('LvlBoost', 20);"), "");
    {
        LogCapture capture;
        store.SetInt("GameCount", 2);
        EXPECT_EQ(capture.CountErrors(), 1);
        // Reading goes on while the other instance writes.
        EXPECT_EQ(store.GetInt("GameCount", 0), 1);
        EXPECT_EQ(capture.CountErrors(), 1);
    }
    ASSERT_EQ(other.Exec("COMMIT"), "");
    LogCapture capture;
    store.SetInt("GameCount", 3);
    EXPECT_EQ(store.GetInt("GameCount", 0), 3);
    EXPECT_EQ(store.GetInt("LvlBoost", 0), 20);
    EXPECT_EQ(capture.CountErrors(), 0);
}

}  // namespace
