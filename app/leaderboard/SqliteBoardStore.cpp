// SQLite board: players (best score, last name, when the best was reached) and submissions (the
// idempotency keys, whose sequence number orders equal scores, kept for kSubmissionKeptSeconds).
// Only bound parameters reach SQL.
#include "app/leaderboard/SqliteBoardStore.h"

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <unordered_map>

namespace leaderboard {
namespace {

const char* const kSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS submissions (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    submission TEXT NOT NULL UNIQUE,
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS players (
    player TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_by_rank ON players (score DESC, reached ASC);
)sql";
// Files made before keys were forgotten have no `at`: their keys count from the upgrade.
const char* const kHasSubmissionTimes = "SELECT 1 FROM pragma_table_info('submissions') WHERE name = 'at'";
const char* const kAddSubmissionTimes = "ALTER TABLE submissions ADD COLUMN at INTEGER NOT NULL DEFAULT 0";
const char* const kStampSubmissions = "UPDATE submissions SET at = ?1";

[[noreturn]] void Fail(sqlite3* database) {
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(database));
}

void Execute(sqlite3* database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database);
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

const char* const kFindSubmission = "SELECT player, name, score FROM submissions WHERE submission = ?1";
const char* const kRecordSubmission =
    "INSERT INTO submissions (submission, player, name, score, at) VALUES (?1, ?2, ?3, ?4, ?5)";
// The oldest keys, a bounded share at a time so that a backlog never holds one commit long. Keys
// are made in the order of their sequence, so the oldest are the first by it: no index of their
// times is needed (one would slow every submission down).
constexpr std::int64_t kForgetAtOnce = 1000;
const char* const kForgetSubmissions =
    "DELETE FROM submissions WHERE seq IN (SELECT seq FROM submissions ORDER BY seq LIMIT ?2) AND at < ?1";
// The best score stays unless beaten, with the moment it was first reached; the name is always
// the latest.
const char* const kKeepBest =
    "INSERT INTO players (player, name, score, reached) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (player) DO UPDATE SET name = excluded.name, "
    "reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END, "
    "score = MAX(score, excluded.score) "
    "RETURNING score, reached";
const char* const kFindPlayer = "SELECT name, score, reached FROM players WHERE player = ?1";
const char* const kTop = "SELECT player, name, score FROM players ORDER BY score DESC, reached ASC LIMIT ?1";
const char* const kRemovePlayer = "DELETE FROM players WHERE player = ?1";
const char* const kProbe = "SELECT 1 FROM players LIMIT 1";
const char* const kBegin = "BEGIN IMMEDIATE";
const char* const kCommit = "COMMIT";
const char* const kRollback = "ROLLBACK";
const char* const kSavepoint = "SAVEPOINT one";
const char* const kRelease = "RELEASE one";
const char* const kRollbackToSavepoint = "ROLLBACK TO one";

}  // namespace

// A connection keeps each statement it has run prepared: preparing parses the SQL, which costs
// more than most of this store's queries themselves.
class SqliteBoardStore::Connection {
public:
    explicit Connection(sqlite3* database) : database(database) {}
    ~Connection() {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close(database);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return database; }

    // The statement for `sql`, one of the constants above, reset and with no bindings.
    sqlite3_stmt* Prepared(const char* sql) {
        auto found = statements.find(sql);
        if (found != statements.end())
            return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            Fail(database);
        statements.emplace(sql, statement);
        return statement;
    }

private:
    sqlite3* database;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
};

namespace {

// One use of a connection's prepared statement; errors become StoreError. The statement is reset
// when the use ends, so that it holds no read snapshot and no lock.
class Statement {
public:
    Statement(SqliteBoardStore::Connection& connection, const char* sql)
        : database(connection.get()), statement(connection.Prepared(sql)) {}
    ~Statement() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            Fail(database);
        return false;
    }
    // Runs a statement that gives no rows.
    void Run() { Step(); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }

private:
    sqlite3* database;
    sqlite3_stmt* statement;
};

// Rolls the open transaction back unless it was committed.
class Transaction {
public:
    explicit Transaction(SqliteBoardStore::Connection& connection) : connection(connection) {
        Statement(connection, kBegin).Run();
    }
    ~Transaction() {
        if (!done)
            try {
                Statement(connection, kRollback).Run();
            } catch (const StoreError&) {
                // A failed commit may have rolled back already.
            }
    }
    void Commit() {
        Statement(connection, kCommit).Run();
        done = true;
    }

private:
    SqliteBoardStore::Connection& connection;
    bool done = false;
};

}  // namespace

class SqliteBoardStore::Reader {
public:
    explicit Reader(SqliteBoardStore& store) : store(store), connection(store.BorrowReader()) {}
    ~Reader() { store.ReturnReader(std::move(connection)); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Connection& get() const { return *connection; }

private:
    SqliteBoardStore& store;
    std::unique_ptr<Connection> connection;
};

namespace {

std::filesystem::path LockFileOf(std::filesystem::path database) {
    return database += ".lock";
}

}  // namespace

std::int64_t SqliteBoardStore::SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SqliteBoardStore::SqliteBoardStore(std::filesystem::path path, std::function<std::int64_t()> secondsNow)
    : file(std::move(path)), onlyWriter(LockFileOf(file)), secondsNow(std::move(secondsNow)) {
    writer = Open();
    Execute(writer->get(), kSchema);
    if (!Statement(*writer, kHasSubmissionTimes).Step()) {
        Transaction upgrade(*writer);
        Statement(*writer, kAddSubmissionTimes).Run();
        Statement(*writer, kStampSubmissions).Bind(1, this->secondsNow()).Run();
        upgrade.Commit();
    }
    // A commit reaches the disk before the service answers: an acknowledged score outlives a
    // crash of the process and of the machine.
    Execute(writer->get(), "PRAGMA synchronous=FULL");
    Statement rows(*writer, "SELECT player, score, reached FROM players");
    while (rows.Step())
        ranks.Set(rows.Text(0), rows.Int(1), rows.Int(2));
}

SqliteBoardStore::~SqliteBoardStore() = default;

std::unique_ptr<SqliteBoardStore::Connection> SqliteBoardStore::Open() const {
    sqlite3* database = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &database, flags, nullptr) != SQLITE_OK) {
        const std::string message = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        throw StoreError("sqlite: cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(database, 5000);
    return std::make_unique<Connection>(database);
}

std::unique_ptr<SqliteBoardStore::Connection> SqliteBoardStore::BorrowReader() {
    std::unique_lock lock(readersMutex);
    readerFree.wait(lock, [this] { return !idleReaders.empty() || openReaders < kMaxReaders; });
    if (!idleReaders.empty()) {
        std::unique_ptr<Connection> reader = std::move(idleReaders.back());
        idleReaders.pop_back();
        return reader;
    }
    ++openReaders;
    lock.unlock();
    try {
        return Open();
    } catch (...) {
        lock.lock();
        --openReaders;
        readerFree.notify_one();
        throw;
    }
}

void SqliteBoardStore::ReturnReader(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(readersMutex);
        idleReaders.push_back(std::move(connection));
    }
    readerFree.notify_one();
}

SubmitResult SqliteBoardStore::Submit(const Score& score) {
    Job job;
    job.score = &score;
    commits.Run(job, [this](const std::vector<Job*>& batch) { CommitBatch(batch); });
    if (job.error)
        std::rethrow_exception(job.error);
    if (job.result.outcome != SubmitOutcome::Conflict)
        job.result.standing = job.hasRow
                                  ? Standing{score.player, job.name, job.best, ranks.RankOf(job.best, job.reached)}
                                  : Standing{score.player, score.name, score.score, 0};
    return job.result;
}

void SqliteBoardStore::CommitBatch(const std::vector<Job*>& batch) {
    std::lock_guard lock(writeMutex);
    try {
        Transaction transaction(*writer);
        for (Job* job : batch) {
            // A submission that fails is undone alone; the others of the batch go on.
            Statement(*writer, kSavepoint).Run();
            try {
                job->result.outcome = SubmitOne(*job);
                Statement(*writer, kRelease).Run();
            } catch (const StoreError&) {
                job->error = std::current_exception();
                Statement(*writer, kRollbackToSavepoint).Run();
                Statement(*writer, kRelease).Run();
            }
        }
        ForgetOldSubmissions();
        transaction.Commit();
        // The ranks follow the commit, in its order; answers kept for the old top are dropped once
        // the new rows can be read.
        bool topChanged = false;
        for (Job* job : batch)
            if (!job->error && job->result.outcome == SubmitOutcome::Stored) {
                ranks.Set(job->score->player, job->best, job->reached);
                topChanged = topChanged || ranks.RankOf(job->best, job->reached) <= kTopRows;
            }
        if (topChanged)
            topVersion.fetch_add(1, std::memory_order_release);
    } catch (const StoreError&) {
        // Nothing of the batch was committed: none of it may be acknowledged.
        for (Job* job : batch)
            if (!job->error)
                job->error = std::current_exception();
    }
}

void SqliteBoardStore::ForgetOldSubmissions() {
    const std::int64_t now = secondsNow();
    if (now < nextForget)
        return;
    Statement(*writer, kForgetSubmissions).Bind(1, now - kSubmissionKeptSeconds).Bind(2, kForgetAtOnce).Run();
    // A full share may have left more behind: look again with the next commit, else in a minute.
    nextForget = sqlite3_changes(writer->get()) < kForgetAtOnce ? now + 60 : now;
}

SubmitOutcome SqliteBoardStore::SubmitOne(Job& job) {
    const Score& score = *job.score;
    {
        Statement prior(*writer, kFindSubmission);
        prior.Bind(1, score.submission);
        if (prior.Step()) {
            if (prior.Text(0) != score.player || prior.Text(1) != score.name || prior.Int(2) != score.score)
                return SubmitOutcome::Conflict;
            Statement row(*writer, kFindPlayer);
            row.Bind(1, score.player);
            job.hasRow = row.Step();
            if (job.hasRow) {
                job.name = row.Text(0);
                job.best = row.Int(1);
                job.reached = row.Int(2);
            }
            return SubmitOutcome::Repeated;
        }
    }
    Statement record(*writer, kRecordSubmission);
    record.Bind(1, score.submission).Bind(2, score.player).Bind(3, score.name).Bind(4, score.score);
    record.Bind(5, secondsNow()).Run();
    const std::int64_t sequence = sqlite3_last_insert_rowid(writer->get());
    Statement keep(*writer, kKeepBest);
    keep.Bind(1, score.player).Bind(2, score.name).Bind(3, score.score).Bind(4, sequence);
    if (!keep.Step())
        throw StoreError("sqlite: the player's row was not returned");
    job.hasRow = true;
    job.name = score.name;
    job.best = keep.Int(0);
    job.reached = keep.Int(1);
    return SubmitOutcome::Stored;
}

std::vector<Standing> SqliteBoardStore::Top(int limit) {
    Reader reader(*this);
    Statement top(reader.get(), kTop);
    top.Bind(1, std::int64_t{limit});
    std::vector<Standing> rows;
    while (top.Step())
        rows.push_back({top.Text(0), top.Text(1), top.Int(2), static_cast<std::int64_t>(rows.size()) + 1});
    return rows;
}

std::optional<Standing> SqliteBoardStore::Find(const std::string& player) {
    Reader reader(*this);
    Statement find(reader.get(), kFindPlayer);
    find.Bind(1, player);
    if (!find.Step())
        return std::nullopt;
    return Standing{player, find.Text(0), find.Int(1), ranks.RankOf(find.Int(1), find.Int(2))};
}

bool SqliteBoardStore::Remove(const std::string& player) {
    std::lock_guard lock(writeMutex);
    Statement(*writer, kRemovePlayer).Bind(1, player).Run();
    const bool removed = sqlite3_changes(writer->get()) > 0;
    ranks.Erase(player);
    if (removed)
        topVersion.fetch_add(1, std::memory_order_release);
    return removed;
}

bool SqliteBoardStore::Healthy() {
    try {
        Reader reader(*this);
        Statement(reader.get(), kProbe).Step();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace leaderboard
