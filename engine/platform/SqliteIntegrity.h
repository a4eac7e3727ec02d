// SQLite's whole-file check, and what the stores of the player's data folder do with a file that
// fails it: tell a bad file from a bad moment, and move a bad file aside with its side files.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

struct sqlite3;

namespace engine {

// Runs `PRAGMA integrity_check` on `db`. It reads every page, so truncation, torn pages and keys
// out of order show when a file opens rather than mid-game. SQLITE_OK, with `verdict` "ok" for a
// sound file or the problems found, joined on one line for the log; another SQLite code when the
// check itself could not run.
int CheckSqliteIntegrity(sqlite3* db, std::string& verdict);

// Whether the SQLite failure `code` met while opening `file` says that the file's content or
// permissions are wrong, so that moving it aside can help, rather than the machine's state (a
// lock held by another instance, no memory, a missing folder, an input/output error), when a
// good file must stay where it is.
bool SqliteFailureMeansBadFile(int code, const std::filesystem::path& file);

// Whether the open `db` may serve as a store file: that it may be written, that it is whole
// (CheckSqliteIntegrity) and that its format is one this SQLite writes. Empty when it may; else the
// problem for the log, with `fileIsBad` saying whether the file itself is to blame.
std::string SqliteFileProblem(sqlite3* db, const std::filesystem::path& file, bool& fileIsBad);

// A statement a store runs on one of its tables, compiled when a store file opens: a file whose
// table of that name has another shape fails it.
struct SqliteTableUse {
    const char* table;
    const char* statement;
};

// Opens `file` as one of the stores of the player's data folder: read-write (made when missing),
// with extended result codes and a busy timeout of 2 s. Before anything is written it checks the
// file: that it may be written, that it is whole (CheckSqliteIntegrity), that its format is one
// this SQLite writes, and that each of `uses` compiles where its table exists. Then it runs
// `schema` (which makes the tables a new file lacks). The open connection; or nothing, with
// `problem` set for the log and `fileIsBad` saying whether the file itself is to blame (as
// SqliteFailureMeansBadFile), and then the connection is closed without folding its log into the
// file, so that a bad file can be moved aside exactly as it was found.
sqlite3* OpenSqliteStore(const std::filesystem::path& file, const char* schema, std::span<const SqliteTableUse> uses,
                         std::string& problem, bool& fileIsBad);

// A bad store file moved aside and a fresh one opened in its place.
struct SqliteFreshStart {
    sqlite3* db = nullptr;  // the fresh file; nothing when the bad one cannot be moved or none made
    std::string what;       // what was done, for the store's one error line
};

// For a store file that OpenSqliteStore found bad: hands `readBack` a connection to it, to take
// what still reads, then moves it aside (MoveSqliteFileAside) and opens a fresh file in its place
// with OpenSqliteStore.
SqliteFreshStart StartSqliteStoreAfresh(const std::filesystem::path& file, const char* schema,
                                        std::span<const SqliteTableUse> uses,
                                        const std::function<void(sqlite3*)>& readBack);

// Renames `file` to "<file>.bad-<time>" (local time; "-2", "-3"… when that name is taken) and its
// side files to "<file>.bad-<time>-wal" and so on, which keeps SQLite's naming so the pair can
// still be opened together for a rescue. The new path, or nothing with `reason` set when the file
// could not be moved. Close the file's connection first, with checkpoint-on-close turned off, so
// that SQLite does not fold the log into the file and delete it.
std::optional<std::filesystem::path> MoveSqliteFileAside(const std::filesystem::path& file, std::string& reason);

}  // namespace engine
