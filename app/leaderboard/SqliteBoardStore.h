// The embedded store: one SQLite file in WAL mode. Writes go through one connection; the
// submissions that arrive together share one transaction, synced before any of them is
// answered. Reads use connections of their own so that they never wait for a write.
#pragma once

#include "app/leaderboard/BoardStore.h"
#include "app/leaderboard/RankIndex.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

struct sqlite3;

namespace leaderboard {

class SqliteBoardStore : public BoardStore {
public:
    // Opens or creates `file`; throws StoreError when it cannot be used.
    explicit SqliteBoardStore(std::filesystem::path file);
    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

    SubmitResult Submit(const Score& score) override;
    std::vector<Standing> Top(int limit) override;
    std::optional<Standing> Find(const std::string& player) override;
    bool Remove(const std::string& player) override;
    bool Healthy() override;
    const char* Kind() const override { return "sqlite"; }

private:
    class Reader;  // a read connection borrowed from the pool for one call
    struct Job {
        const Score* score = nullptr;
        SubmitResult result;
        std::exception_ptr error;
        std::int64_t best = 0;     // the player's best after a stored submission
        std::int64_t reached = 0;  // and when it was reached
        bool done = false;
    };

    void CommitBatch(const std::vector<Job*>& batch);
    SubmitOutcome SubmitOne(Job& job);  // the outcome; the standing is read after the commit

    sqlite3* Open() const;
    sqlite3* BorrowReader();
    void ReturnReader(sqlite3* connection);

    std::filesystem::path file;
    std::mutex queueMutex;
    std::condition_variable committed;
    std::vector<Job*> queue;
    bool committing = false;
    std::mutex writeMutex;
    RankIndex ranks;
    sqlite3* writer = nullptr;
    // A WAL file has room for only a few readers on different snapshots at once; more of them
    // would wait for each other in SQLite's busy handler, which sleeps. Queries are short, so
    // a few connections serve every thread.
    static constexpr int kMaxReaders = 4;
    std::mutex readersMutex;
    std::condition_variable readerFree;
    std::vector<sqlite3*> idleReaders;
    int openReaders = 0;
};

}  // namespace leaderboard
