// SQLite board: players (best score, last name, when the best was reached) and submissions (the
// idempotency keys, whose sequence number orders equal scores). Only bound parameters reach SQL.
#include "app/leaderboard/SqliteBoardStore.h"

#include <sqlite3.h>

#include <string>

namespace leaderboard {
namespace {

const char* const kSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS submissions (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    submission TEXT NOT NULL UNIQUE,
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS players (
    player TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    reached INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_by_rank ON players (score DESC, reached ASC);
)sql";

// A prepared statement that finalizes itself; errors become StoreError.
class Statement {
public:
    Statement(sqlite3* database, const char* sql) : database(database) {
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail();
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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
            Fail();
        return false;
    }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }

private:
    [[noreturn]] void Fail() const { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(database)); }

    sqlite3* database;
    sqlite3_stmt* statement = nullptr;
};

void Execute(sqlite3* database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database);
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

// Rolls the open transaction back unless it was committed.
class Transaction {
public:
    explicit Transaction(sqlite3* database) : database(database) { Execute(database, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done)
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Execute(database, "COMMIT");
        done = true;
    }

private:
    sqlite3* database;
    bool done = false;
};

}  // namespace

class SqliteBoardStore::Reader {
public:
    explicit Reader(SqliteBoardStore& store) : store(store), connection(store.BorrowReader()) {}
    ~Reader() { store.ReturnReader(connection); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    sqlite3* get() const { return connection; }

private:
    SqliteBoardStore& store;
    sqlite3* connection;
};

SqliteBoardStore::SqliteBoardStore(std::filesystem::path path) : file(std::move(path)) {
    writer = Open();
    try {
        Execute(writer, kSchema);
        // A commit reaches the disk before the service answers: an acknowledged score outlives a
        // crash of the process and of the machine.
        Execute(writer, "PRAGMA synchronous=FULL");
        Statement rows(writer, "SELECT player, score, reached FROM players");
        while (rows.Step())
            ranks.Set(rows.Text(0), rows.Int(1), rows.Int(2));
    } catch (...) {
        sqlite3_close(writer);
        throw;
    }
}

SqliteBoardStore::~SqliteBoardStore() {
    for (sqlite3* reader : idleReaders)
        sqlite3_close(reader);
    sqlite3_close(writer);
}

sqlite3* SqliteBoardStore::Open() const {
    sqlite3* connection = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        const std::string message = connection ? sqlite3_errmsg(connection) : "out of memory";
        sqlite3_close(connection);
        throw StoreError("sqlite: cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(connection, 5000);
    return connection;
}

sqlite3* SqliteBoardStore::BorrowReader() {
    std::unique_lock lock(readersMutex);
    readerFree.wait(lock, [this] { return !idleReaders.empty() || openReaders < kMaxReaders; });
    if (!idleReaders.empty()) {
        sqlite3* reader = idleReaders.back();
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

void SqliteBoardStore::ReturnReader(sqlite3* connection) {
    {
        std::lock_guard lock(readersMutex);
        idleReaders.push_back(connection);
    }
    readerFree.notify_one();
}

SubmitResult SqliteBoardStore::Submit(const Score& score) {
    Job job;
    job.score = &score;
    std::unique_lock lock(queueMutex);
    queue.push_back(&job);
    while (!job.done) {
        if (committing) {
            committed.wait(lock);
            continue;
        }
        committing = true;
        std::vector<Job*> batch;
        batch.swap(queue);
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        committing = false;
        for (Job* done : batch)
            done->done = true;
        committed.notify_all();
    }
    if (job.error)
        std::rethrow_exception(job.error);
    if (job.result.outcome != SubmitOutcome::Conflict) {
        // The standing is read after the commit, on a read connection, so that it never holds up
        // the batch.
        std::optional<Standing> standing = Find(score.player);
        job.result.standing = standing ? *standing : Standing{score.player, score.name, score.score, 0};
    }
    return job.result;
}

void SqliteBoardStore::CommitBatch(const std::vector<Job*>& batch) {
    std::lock_guard lock(writeMutex);
    try {
        Transaction transaction(writer);
        for (Job* job : batch) {
            // A submission that fails is undone alone; the others of the batch go on.
            Execute(writer, "SAVEPOINT one");
            try {
                job->result.outcome = SubmitOne(*job);
                Execute(writer, "RELEASE one");
            } catch (const StoreError&) {
                job->error = std::current_exception();
                Execute(writer, "ROLLBACK TO one");
                Execute(writer, "RELEASE one");
            }
        }
        transaction.Commit();
        for (Job* job : batch)  // the ranks follow the commit, in its order
            if (!job->error && job->result.outcome == SubmitOutcome::Stored)
                ranks.Set(job->score->player, job->best, job->reached);
    } catch (const StoreError&) {
        // Nothing of the batch was committed: none of it may be acknowledged.
        for (Job* job : batch)
            if (!job->error)
                job->error = std::current_exception();
    }
}

SubmitOutcome SqliteBoardStore::SubmitOne(Job& job) {
    const Score& score = *job.score;
    Statement prior(writer, "SELECT player, name, score FROM submissions WHERE submission = ?1");
    prior.Bind(1, score.submission);
    if (prior.Step()) {
        if (prior.Text(0) != score.player || prior.Text(1) != score.name || prior.Int(2) != score.score)
            return SubmitOutcome::Conflict;
        return SubmitOutcome::Repeated;
    }
    Statement record(writer, "INSERT INTO submissions (submission, player, name, score) VALUES (?1, ?2, ?3, ?4)");
    record.Bind(1, score.submission).Bind(2, score.player).Bind(3, score.name).Bind(4, score.score).Step();
    const std::int64_t sequence = sqlite3_last_insert_rowid(writer);
    // The best score stays unless beaten, with the moment it was first reached; the name is
    // always the latest.
    Statement upsert(writer,
                     "INSERT INTO players (player, name, score, reached) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (player) DO UPDATE SET name = excluded.name, "
                     "reached = CASE WHEN excluded.score > score THEN excluded.reached ELSE reached END, "
                     "score = MAX(score, excluded.score)");
    upsert.Bind(1, score.player).Bind(2, score.name).Bind(3, score.score).Bind(4, sequence).Step();
    Statement row(writer, "SELECT score, reached FROM players WHERE player = ?1");
    row.Bind(1, score.player).Step();
    job.best = row.Int(0);
    job.reached = row.Int(1);
    return SubmitOutcome::Stored;
}

std::vector<Standing> SqliteBoardStore::Top(int limit) {
    Reader reader(*this);
    Statement top(reader.get(), "SELECT player, name, score FROM players ORDER BY score DESC, reached ASC LIMIT ?1");
    top.Bind(1, std::int64_t{limit});
    std::vector<Standing> rows;
    while (top.Step())
        rows.push_back({top.Text(0), top.Text(1), top.Int(2), static_cast<std::int64_t>(rows.size()) + 1});
    return rows;
}

std::optional<Standing> SqliteBoardStore::Find(const std::string& player) {
    Reader reader(*this);
    Statement find(reader.get(), "SELECT name, score, reached FROM players WHERE player = ?1");
    find.Bind(1, player);
    if (!find.Step())
        return std::nullopt;
    return Standing{player, find.Text(0), find.Int(1), ranks.RankOf(find.Int(1), find.Int(2))};
}

bool SqliteBoardStore::Remove(const std::string& player) {
    std::lock_guard lock(writeMutex);
    Statement remove(writer, "DELETE FROM players WHERE player = ?1");
    remove.Bind(1, player).Step();
    ranks.Erase(player);
    return sqlite3_changes(writer) > 0;
}

bool SqliteBoardStore::Healthy() {
    try {
        Reader reader(*this);
        Statement probe(reader.get(), "SELECT 1 FROM players LIMIT 1");
        probe.Step();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace leaderboard
