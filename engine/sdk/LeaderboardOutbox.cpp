// The outbox in SQLite (WAL, full sync); only bound parameters reach SQL.
#include "engine/sdk/LeaderboardOutbox.h"

#include "engine/core/Log.h"
#include "engine/platform/SqliteIntegrity.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string_view>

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

// Statements the outbox runs: a file in which they do not compile holds tables of another shape.
const engine::SqliteTableUse kUses[] = {
    {"outbox", "SELECT id, submission, name, score FROM outbox LIMIT 0"},
    {"outbox", "INSERT INTO outbox (submission, name, score) SELECT submission, name, score FROM outbox LIMIT 0"},
    {"board", "SELECT position, name, score, own FROM board LIMIT 0"},
    {"board", "INSERT INTO board (position, name, score, own) SELECT position, name, score, own FROM board LIMIT 0"},
};

// Past damaged pages, at most this many ids are looked up one by one in all (a fraction of a
// second), however the damage lies.
constexpr std::int64_t kMostLookupsPastDamage = 100000;

bool Run(sqlite3* database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    Log::Error("leaderboard outbox: {}", error ? error : sqlite3_errmsg(database));
    sqlite3_free(error);
    return false;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A result row of (id, submission, name, score) that reads back whole: a key of the form the
// game makes, a name and a score of their types.
std::optional<LeaderboardOutbox::Pending> WholeResult(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_TEXT || sqlite3_column_type(row, 2) != SQLITE_TEXT ||
        sqlite3_column_type(row, 3) != SQLITE_INTEGER)
        return std::nullopt;
    const std::int64_t score = sqlite3_column_int64(row, 3);
    std::string submission = ColumnText(row, 1);
    if (!IsHexId(submission) || score < std::numeric_limits<std::int32_t>::min() ||
        score > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return LeaderboardOutbox::Pending{sqlite3_column_int64(row, 0),
                                      std::move(submission),
                                      {ColumnText(row, 2), static_cast<std::int32_t>(score), true}};
}

// The highest id the file says it gave: its AUTOINCREMENT counter or its last row, whichever
// still reads.
std::int64_t HighestId(sqlite3* database) {
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (const char* sql : {"SELECT seq FROM sqlite_sequence WHERE name = 'outbox'", "SELECT max(id) FROM outbox"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_INTEGER)
            highest = std::max<std::int64_t>(highest, sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    return highest;
}

// The results of a damaged file whose rows still read back whole, oldest first. A scan in id
// order stops at a damaged page; the ids after the last row read are then looked up one at a
// time (a lookup reads only the pages on its own path, not the damaged one beside it) until a
// row is found, and the scan goes on after it. So a damaged page costs the rows on it only.
std::vector<LeaderboardOutbox::Pending> ReadBackResults(sqlite3* database) {
    std::vector<LeaderboardOutbox::Pending> results;
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* lookup = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT id, submission, name, score FROM outbox WHERE id > ?1 ORDER BY id", -1,
                           &scan, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database, "SELECT id, submission, name, score FROM outbox WHERE id = ?1", -1, &lookup,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(scan);
        sqlite3_finalize(lookup);
        return results;
    }
    const std::int64_t highest = HighestId(database);
    std::int64_t lookupsLeft = kMostLookupsPastDamage;
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    bool anyRead = false;
    for (;;) {
        sqlite3_bind_int64(scan, 1, last);
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(scan)) == SQLITE_ROW) {
            // Pages that point back at each other can make a scan come round again: ids that do
            // not rise are damage too.
            const std::int64_t id = sqlite3_column_int64(scan, 0);
            if (anyRead && id <= last) {
                code = SQLITE_CORRUPT;
                break;
            }
            anyRead = true;
            last = id;
            if (std::optional<LeaderboardOutbox::Pending> result = WholeResult(scan))
                results.push_back(std::move(*result));
        }
        sqlite3_reset(scan);
        if (code == SQLITE_DONE || last == std::numeric_limits<std::int64_t>::max())
            break;
        // Ids are given from 1 up, so a stretch past the damage starts there at the lowest.
        const std::int64_t first = std::max<std::int64_t>(last, 0) + 1;
        // Up to the highest id the file records, or a fixed stretch when none reads; never past
        // the largest id there can be.
        std::int64_t span = lookupsLeft;
        if (highest != std::numeric_limits<std::int64_t>::min())
            span = highest < first ? 0 : std::min(span, highest - first + 1);
        span = std::min(span, std::numeric_limits<std::int64_t>::max() - first + 1);
        bool found = false;
        for (std::int64_t step = 0; step < span && !found; ++step, --lookupsLeft) {
            const std::int64_t id = first + step;
            sqlite3_bind_int64(lookup, 1, id);
            if (sqlite3_step(lookup) == SQLITE_ROW) {
                found = true;
                anyRead = true;
                last = id;
                if (std::optional<LeaderboardOutbox::Pending> result = WholeResult(lookup))
                    results.push_back(std::move(*result));
            }
            sqlite3_reset(lookup);
        }
        if (!found)
            break;
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(lookup);
    return results;
}

// The board of a damaged file, when every row of it reads back whole: a part of a board would
// show ranks that are not there.
std::optional<std::vector<LeaderboardEntry>> ReadBackBoard(sqlite3* database) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT position, name, score, own FROM board ORDER BY position", -1, &statement,
                           nullptr) != SQLITE_OK)
        return std::nullopt;
    std::vector<LeaderboardEntry> rows;
    std::int64_t lastPosition = 0;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::int64_t position = sqlite3_column_int64(statement, 0);
        // Positions that do not rise come from pages pointing back at each other.
        if (sqlite3_column_type(statement, 1) != SQLITE_TEXT || sqlite3_column_type(statement, 2) != SQLITE_INTEGER ||
            sqlite3_column_type(statement, 3) != SQLITE_INTEGER || (!rows.empty() && position <= lastPosition))
            break;
        lastPosition = position;
        rows.push_back(
            {ColumnText(statement, 1), sqlite3_column_int(statement, 2), sqlite3_column_int(statement, 3) != 0});
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

sqlite3* OpenMemory() {
    sqlite3* database = nullptr;
    if (sqlite3_open(":memory:", &database) != SQLITE_OK || !Run(database, kSchema)) {
        sqlite3_close(database);
        return nullptr;
    }
    return database;
}

}  // namespace

bool IsHexId(std::string_view id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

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
    if (file.empty()) {
        database = OpenMemory();
        return;
    }
    std::string problem;
    bool fileIsBad = false;
    if ((database = OpenSqliteStore(file, kSchema, kUses, problem, fileIsBad)))
        return;
    if (!fileIsBad) {
        Log::Error("leaderboard outbox: cannot open {}: {}; results wait in memory for this run", file.string(),
                   problem);
        database = OpenMemory();
        return;
    }
    // What still reads back of the bad file, taken before it is moved aside.
    std::vector<Pending> results;
    std::optional<std::vector<LeaderboardEntry>> board;
    const SqliteFreshStart start = StartSqliteStoreAfresh(file, kSchema, kUses, [&](sqlite3* bad) {
        results = ReadBackResults(bad);
        board = ReadBackBoard(bad);
    });
    database = start.db ? start.db : OpenMemory();
    const char* const inMemory = start.db ? "" : "; results wait in memory for this run";
    // Queued again under their own keys, so that a result the service already counted is
    // recognised as a resend; in the old order, in one commit.
    size_t kept = 0;
    if (database && Run(database, "BEGIN")) {
        for (const Pending& result : results)
            kept += Insert(result.submission, result.entry) ? 1 : 0;
        Run(database, "COMMIT");
        if (board)
            SaveBoardUnlocked(*board);
    }
    Log::Error("leaderboard outbox: {} is unusable ({}); {}{}; kept {} waiting results{}", file.string(), problem,
               start.what, inMemory, kept, board && !board->empty() ? " and the last board" : "");
}

void LeaderboardOutbox::Add(const LeaderboardEntry& entry) {
    std::lock_guard lock(mutex);
    if (!Insert(RandomHexId(), entry))
        Log::Error("leaderboard outbox: cannot queue a result{}",
                   database ? ": " + std::string(sqlite3_errmsg(database)) : "");
}

// Queues `entry` under `submission`; a key already queued is left as it is.
bool LeaderboardOutbox::Insert(const std::string& submission, const LeaderboardEntry& entry) {
    sqlite3_stmt* statement = nullptr;
    if (!database ||
        sqlite3_prepare_v2(database, "INSERT OR IGNORE INTO outbox (submission, name, score) VALUES (?1, ?2, ?3)", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(statement, 1, submission.c_str(), static_cast<int>(submission.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, entry.playerName.c_str(), static_cast<int>(entry.playerName.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, entry.score);
    const bool queued = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return queued;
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
    SaveBoardUnlocked(rows);
}

void LeaderboardOutbox::SaveBoardUnlocked(const std::vector<LeaderboardEntry>& rows) {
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
