#include "engine/platform/SqliteIntegrity.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

// The side files SQLite keeps next to a database; they belong to it and move with it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Whether the machine has memory for SQLite's work: a database in memory that makes a table and
// reads it.
bool MemoryDatabaseWorks() {
    sqlite3* probe = nullptr;
    const bool works =
        sqlite3_open(":memory:", &probe) == SQLITE_OK &&
        sqlite3_exec(probe, "CREATE TABLE t (x); SELECT * FROM t", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(probe);
    return works;
}

// "20261101-143000": local time, so that a player can match it with when the trouble came.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyExists(const std::string& base) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(base, error)))
        return true;
    for (const char* suffix : kSideSuffixes)
        if (fs::exists(fs::symlink_status(base + suffix, error)))
            return true;
    return false;
}

bool HasTable(sqlite3* db, const char* table) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &check, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(check, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(check) == SQLITE_ROW;
    sqlite3_finalize(check);
    return found;
}

// Why the open `db` cannot serve as the store, or nothing; see OpenSqliteStore.
std::string StoreProblem(sqlite3* db, const fs::path& file, const char* schema, std::span<const SqliteTableUse> uses,
                         bool& fileIsBad) {
    if (std::string problem = SqliteFileProblem(db, file, fileIsBad); !problem.empty())
        return problem;
    for (const SqliteTableUse& use : uses) {
        if (!HasTable(db, use.table))
            continue;  // made by the schema next
        sqlite3_stmt* statement = nullptr;
        const bool fits = sqlite3_prepare_v2(db, use.statement, -1, &statement, nullptr) == SQLITE_OK;
        sqlite3_finalize(statement);
        if (!fits)
            return fmt::format("its table {} is not of this game: {}", use.table, sqlite3_errmsg(db));
    }
    char* error = nullptr;
    if (const int code = sqlite3_exec(db, schema, nullptr, nullptr, &error); code != SQLITE_OK) {
        std::string problem = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        fileIsBad = SqliteFailureMeansBadFile(code, file);
        return problem;
    }
    return {};
}

}  // namespace

std::string SqliteFileProblem(sqlite3* db, const fs::path& file, bool& fileIsBad) {
    fileIsBad = true;
    // SQLite falls back to read-only when the file may not be written: nothing could be stored.
    if (sqlite3_db_readonly(db, "main") == 1)
        return "no permission to write it";
    std::string verdict;
    if (const int code = CheckSqliteIntegrity(db, verdict); code != SQLITE_OK) {
        fileIsBad = SqliteFailureMeansBadFile(code, file);
        return sqlite3_errmsg(db);
    }
    if (verdict != "ok")
        return "damaged: " + verdict;
    // A header whose write version is newer than this SQLite makes the file read-only too, which
    // shows only once the header has been read (by the check): a write would then fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        return "a file format this SQLite may only read";
    return {};
}

int CheckSqliteIntegrity(sqlite3* db, std::string& verdict) {
    verdict.clear();
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK)
        return code;
    code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the verdict spans lines
    return code;
}

bool SqliteFailureMeansBadFile(int code, const fs::path& file) {
    switch (code & 0xff) {
        // SQLite also answers "out of memory" for a damaged file (a record of the schema whose
        // header claims a huge field), at every start: when a database in memory works, the file
        // is to blame, and leaving it in place would keep every later run in memory.
        case SQLITE_NOMEM:
            return !file.empty() && MemoryDatabaseWorks();
        // The opening steps run fixed statements that work on every fresh file, so an SQL error
        // there comes from the file's content, such as a schema format this SQLite cannot read
        // ("unsupported file format").
        case SQLITE_ERROR:
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return true;
        case SQLITE_CANTOPEN: {
            std::error_code error;
            return fs::exists(fs::symlink_status(file, error));
        }
        default:
            return false;
    }
}

sqlite3* OpenSqliteStore(const fs::path& file, const char* schema, std::span<const SqliteTableUse> uses,
                         std::string& problem, bool& fileIsBad) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        fileIsBad = SqliteFailureMeansBadFile(code, file);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        problem = StoreProblem(db, file, schema, uses, fileIsBad);
        if (problem.empty())
            return db;
    }
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    return nullptr;
}

SqliteFreshStart StartSqliteStoreAfresh(const fs::path& file, const char* schema, std::span<const SqliteTableUse> uses,
                                        const std::function<void(sqlite3*)>& readBack) {
    sqlite3* bad = nullptr;
    // Opened as the store opens it (a read-only connection could not read a log without its index
    // file); nothing is written through it, and its log is not folded into it on close.
    if (sqlite3_open_v2(file.string().c_str(), &bad, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        readBack(bad);
    if (bad)
        sqlite3_db_config(bad, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(bad);

    SqliteFreshStart start;
    std::string reason;
    const std::optional<fs::path> movedTo = MoveSqliteFileAside(file, reason);
    if (!movedTo) {
        start.what = fmt::format("it cannot be moved aside ({})", reason);
        return start;
    }
    bool fileIsBad = false;
    start.db = OpenSqliteStore(file, schema, uses, reason, fileIsBad);
    start.what = start.db
                     ? fmt::format("moved it to {} and started a fresh file", movedTo->string())
                     : fmt::format("moved it to {}, but a fresh file cannot be made ({})", movedTo->string(), reason);
    return start;
}

std::optional<fs::path> MoveSqliteFileAside(const fs::path& file, std::string& reason) {
    const std::string stem = file.string() + ".bad-" + TimeStamp();
    std::string target = stem;
    for (int attempt = 2; AnyExists(target); ++attempt)
        target = stem + "-" + std::to_string(attempt);

    std::error_code error;
    fs::rename(file, target, error);
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    for (const char* suffix : kSideSuffixes) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(side, error)))
            continue;
        fs::rename(side, target + suffix, error);
        // A side file that cannot follow its database must not stay to pair with the fresh one.
        if (error && !fs::remove(side, error)) {
            reason = fmt::format("cannot move {} ({})", side.string(), error.message());
            return std::nullopt;
        }
    }
    return fs::path(target);
}

}  // namespace engine
