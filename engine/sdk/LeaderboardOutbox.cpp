// The outbox in SQLite (WAL, full sync); only bound parameters reach SQL.
#include "engine/sdk/LeaderboardOutbox.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <random>

namespace engine {
namespace {

const char* const kSchema = R"sql(
PRAGMA journal_mode=WAL;
PRAGMA synchronous=FULL;
CREATE TABLE IF NOT EXISTS outbox (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    submission TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    score INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS board (
    position INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    own INTEGER NOT NULL);
)sql";

bool Run(sqlite3* database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    Log::Error("leaderboard outbox: {}", error ? error : sqlite3_errmsg(database));
    sqlite3_free(error);
    return false;
}

}  // namespace

std::string RandomHexId() {
    static const char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits = source();
        for (int k = 0; k < 8; ++k, bits >>= 4)
            id += digits[bits & 15];
    }
    return id;
}

LeaderboardOutbox::LeaderboardOutbox(const std::filesystem::path& file) {
    Open(file);
}

LeaderboardOutbox::~LeaderboardOutbox() {
    sqlite3_close(database);
}

void LeaderboardOutbox::Open(const std::filesystem::path& file) {
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    if (sqlite3_open(name.c_str(), &database) == SQLITE_OK) {
        sqlite3_busy_timeout(database, 2000);
        if (Run(database, kSchema))
            return;
    }
    Log::Error("leaderboard outbox: {} is not usable; results wait in memory for this run", name);
    sqlite3_close(database);
    database = nullptr;
    if (sqlite3_open(":memory:", &database) != SQLITE_OK || !Run(database, kSchema)) {
        sqlite3_close(database);
        database = nullptr;
    }
}

void LeaderboardOutbox::Add(const LeaderboardEntry& entry) {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = nullptr;
    if (!database || sqlite3_prepare_v2(database, "INSERT INTO outbox (submission, name, score) VALUES (?1, ?2, ?3)",
                                        -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error("leaderboard outbox: cannot queue a result");
        return;
    }
    const std::string submission = RandomHexId();
    sqlite3_bind_text(statement, 1, submission.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, entry.playerName.c_str(), static_cast<int>(entry.playerName.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, entry.score);
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("leaderboard outbox: cannot queue a result: {}", sqlite3_errmsg(database));
    sqlite3_finalize(statement);
}

std::vector<LeaderboardOutbox::Pending> LeaderboardOutbox::PendingResults() {
    std::lock_guard lock(mutex);
    std::vector<Pending> pending;
    sqlite3_stmt* statement = nullptr;
    if (!database || sqlite3_prepare_v2(database, "SELECT id, submission, name, score FROM outbox ORDER BY id", -1,
                                        &statement, nullptr) != SQLITE_OK)
        return pending;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* submission = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        pending.push_back({sqlite3_column_int64(statement, 0),
                           submission ? submission : "",
                           {name ? name : "", sqlite3_column_int(statement, 3), true}});
    }
    sqlite3_finalize(statement);
    return pending;
}

bool LeaderboardOutbox::Remove(std::int64_t id) {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = nullptr;
    if (!database ||
        sqlite3_prepare_v2(database, "DELETE FROM outbox WHERE id = ?1", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int64(statement, 1, id);
    const bool removed = sqlite3_step(statement) == SQLITE_DONE;
    if (!removed)
        Log::Error("leaderboard outbox: cannot remove a sent result: {}", sqlite3_errmsg(database));
    sqlite3_finalize(statement);
    return removed;
}

void LeaderboardOutbox::SaveBoard(const std::vector<LeaderboardEntry>& rows) {
    std::lock_guard lock(mutex);
    if (!database || !Run(database, "BEGIN; DELETE FROM board;"))
        return;
    sqlite3_stmt* statement = nullptr;
    bool stored = sqlite3_prepare_v2(database, "INSERT INTO board (position, name, score, own) VALUES (?1, ?2, ?3, ?4)",
                                     -1, &statement, nullptr) == SQLITE_OK;
    for (size_t i = 0; stored && i < rows.size(); ++i) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, static_cast<sqlite3_int64>(i));
        sqlite3_bind_text(statement, 2, rows[i].playerName.c_str(), static_cast<int>(rows[i].playerName.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, rows[i].score);
        sqlite3_bind_int(statement, 4, rows[i].own ? 1 : 0);
        stored = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    Run(database, stored ? "COMMIT" : "ROLLBACK");
}

std::vector<LeaderboardEntry> LeaderboardOutbox::LoadBoard() {
    std::lock_guard lock(mutex);
    std::vector<LeaderboardEntry> rows;
    sqlite3_stmt* statement = nullptr;
    if (!database || sqlite3_prepare_v2(database, "SELECT name, score, own FROM board ORDER BY position", -1,
                                        &statement, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.push_back({name ? name : "", sqlite3_column_int(statement, 1), sqlite3_column_int(statement, 2) != 0});
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace engine
