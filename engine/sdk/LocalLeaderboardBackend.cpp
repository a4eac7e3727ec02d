// SQLite storage of leaderboard entries, written by one worker thread. Only bound parameters
// reach SQL. A bad file is moved aside for a fresh one; a file that cannot be opened at the
// moment leaves the entries in memory for this run.
#include "engine/sdk/LocalLeaderboardBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/platform/SqliteIntegrity.h"

#include <sqlite3.h>

namespace engine {
namespace {

const char* const kSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL);";

// Statements the board runs: a file in which they do not compile holds a table of another shape.
const SqliteTableUse kUses[] = {
    {"entries", "SELECT id, name, score FROM entries LIMIT 0"},
    {"entries", "INSERT INTO entries (name, score) SELECT name, score FROM entries LIMIT 0"},
};

// The rows of a bad file that still read back, oldest first: a scan stops at a damaged page.
std::vector<LeaderboardEntry> ReadBackEntries(sqlite3* bad) {
    std::vector<LeaderboardEntry> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(bad, "SELECT name, score FROM entries ORDER BY id", -1, &statement, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || sqlite3_column_type(statement, 1) != SQLITE_INTEGER)
            continue;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.push_back({std::string(name, static_cast<size_t>(sqlite3_column_bytes(statement, 0))),
                        static_cast<std::int32_t>(sqlite3_column_int(statement, 1))});
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

LocalLeaderboardBackend::LocalLeaderboardBackend(std::filesystem::path path) : file(std::move(path)) {
    Open();
    if constexpr (kHasThreads)
        worker = std::thread([this] { WriteLoop(); });
}

LocalLeaderboardBackend::~LocalLeaderboardBackend() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
    if (database)
        sqlite3_close(database);
}

// A file that cannot serve because of what it holds is moved aside and a fresh one takes its
// place with the rows that still read back, so that the scores of later runs are kept again; a
// file that cannot serve because of the moment (a lock, no memory) is left as it is, and the
// scores of this run stay in memory.
void LocalLeaderboardBackend::Open() {
    if (file.empty())
        return;
    std::string problem;
    bool fileIsBad = false;
    // A damaged file can open and even take inserts while its rows no longer read back (a cell
    // that runs off its page ends the read half way), so it is checked whole before it is used.
    if ((database = OpenSqliteStore(file, kSchema, kUses, problem, fileIsBad)))
        return;
    if (!fileIsBad) {
        Log::Error("leaderboard: {} is not usable ({}); scores are kept for this run only", file.string(), problem);
        return;
    }
    std::vector<LeaderboardEntry> kept;
    const SqliteFreshStart start =
        StartSqliteStoreAfresh(file, kSchema, kUses, [&](sqlite3* bad) { kept = ReadBackEntries(bad); });
    database = start.db;
    const size_t rowsRead = kept.size();
    if (database) {
        sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
        for (const LeaderboardEntry& entry : kept)
            Write(entry);  // a row the fresh file will not take stays in memory
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    } else {
        memoryOnly = std::move(kept);
    }
    Log::Error("leaderboard: {} is not usable ({}); {}{}; kept the {} scores that still read", file.string(), problem,
               start.what, database ? "" : "; scores are kept for this run only", rowsRead);
}

std::vector<LeaderboardEntry> LocalLeaderboardBackend::LoadEntries() {
    Flush();
    std::lock_guard lock(mutex);
    if (!database)
        return memoryOnly;
    std::vector<LeaderboardEntry> loaded;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT name, score FROM entries ORDER BY id", -1, &statement, nullptr) !=
        SQLITE_OK) {
        Log::Error("leaderboard: cannot read {}: {}", file.string(), sqlite3_errmsg(database));
        return memoryOnly;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        loaded.push_back({name ? name : "", static_cast<std::int32_t>(sqlite3_column_int(statement, 1))});
    }
    sqlite3_finalize(statement);
    // Scores the file would not take (a damaged page, a full disk) are still this run's.
    loaded.insert(loaded.end(), memoryOnly.begin(), memoryOnly.end());
    return loaded;
}

void LocalLeaderboardBackend::Submit(const LeaderboardEntry& entry) {
    if constexpr (!kHasThreads) {
        Write(entry);  // without a worker: one small insert, done now
        return;
    }
    {
        std::lock_guard lock(mutex);
        pending.push_back(entry);
    }
    wake.notify_one();
}

void LocalLeaderboardBackend::Flush() {
    if constexpr (!kHasThreads)
        return;  // every entry was written when it was submitted
    std::unique_lock lock(mutex);
    drained.wait(lock, [this] { return pending.empty() && !writing; });
}

void LocalLeaderboardBackend::WriteLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !pending.empty(); });
        if (pending.empty() && stopping)
            return;
        const LeaderboardEntry entry = pending.front();
        pending.pop_front();
        writing = true;
        lock.unlock();
        Write(entry);
        lock.lock();
        writing = false;
        if (pending.empty())
            drained.notify_all();
    }
}

void LocalLeaderboardBackend::Write(const LeaderboardEntry& entry) {
    if (!database) {
        std::lock_guard lock(mutex);
        memoryOnly.push_back(entry);
        return;
    }
    sqlite3_stmt* statement = nullptr;
    bool stored = sqlite3_prepare_v2(database, "INSERT INTO entries (name, score) VALUES (?1, ?2)", -1, &statement,
                                     nullptr) == SQLITE_OK;
    if (stored) {
        sqlite3_bind_text(statement, 1, entry.playerName.c_str(), static_cast<int>(entry.playerName.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, entry.score);
        stored = sqlite3_step(statement) == SQLITE_DONE;
    }
    if (!stored) {
        // Kept for this run, so that the score just made still shows on the board.
        Log::Error("leaderboard: cannot store a score: {}; it is kept for this run only", sqlite3_errmsg(database));
        std::lock_guard lock(mutex);
        memoryOnly.push_back(entry);
    }
    sqlite3_finalize(statement);
}

}  // namespace engine
