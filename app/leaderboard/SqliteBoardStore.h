// The embedded store: one SQLite file in WAL mode. Writes go through one connection; the
// submissions that arrive together share one transaction, synced before any of them is
// answered. Reads use connections of their own so that they never wait for a write.
#pragma once

#include "app/leaderboard/BatchQueue.h"
#include "app/leaderboard/BoardStore.h"
#include "app/leaderboard/FileLock.h"
#include "app/leaderboard/RankIndex.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace leaderboard {

class SqliteBoardStore : public BoardStore {
public:
    // Opens or creates `file`; throws StoreError when it cannot be used or another process
    // serves it.
    // `secondsNow` tells the time, in seconds, by which submission keys are forgotten.
    explicit SqliteBoardStore(std::filesystem::path file, std::function<std::int64_t()> secondsNow = SystemSeconds);
    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

    SubmitResult Submit(const Score& score) override;
    std::vector<Standing> Top(int limit) override;
    std::optional<Standing> Find(const std::string& player) override;
    bool Remove(const std::string& player) override;
    std::uint64_t TopVersion() override { return topVersion.load(std::memory_order_acquire); }
    bool Healthy() override;
    const char* Kind() const override { return "sqlite"; }

    class Connection;  // one SQLite connection and the statements it keeps prepared

    static std::int64_t SystemSeconds();

private:
    class Reader;  // a read connection borrowed from the pool for one call
    struct Job {
        const Score* score = nullptr;
        SubmitResult result;
        std::exception_ptr error;
        // The player's row after the submission (none when a repeated one finds it removed).
        bool hasRow = false;
        std::string name;
        std::int64_t best = 0;
        std::int64_t reached = 0;  // when the best was first reached
        bool done = false;
    };

    void CommitBatch(const std::vector<Job*>& batch);
    SubmitOutcome SubmitOne(Job& job);  // the outcome and the row; the rank is taken after the commit
    // Drops keys older than kSubmissionKeptSeconds, a share at a time, in the open transaction.
    void ForgetOldSubmissions();

    std::unique_ptr<Connection> Open() const;
    std::unique_ptr<Connection> BorrowReader();
    void ReturnReader(std::unique_ptr<Connection> connection);

    std::filesystem::path file;
    // One process serves a file: the rank index and the top version are this process's own.
    FileLock onlyWriter;
    std::function<std::int64_t()> secondsNow;
    std::int64_t nextForget = 0;  // written under writeMutex
    // The submissions that came while the last batch synced form the next one.
    BatchQueue<Job> commits{1};
    std::mutex writeMutex;
    RankIndex ranks;
    std::atomic<std::uint64_t> topVersion = 0;
    std::unique_ptr<Connection> writer;
    // A WAL file has room for only a few readers on different snapshots at once; more of them
    // would wait for each other in SQLite's busy handler, which sleeps. Queries are short, so
    // a few connections serve every thread.
    static constexpr int kMaxReaders = 4;
    std::mutex readersMutex;
    std::condition_variable readerFree;
    std::vector<std::unique_ptr<Connection>> idleReaders;
    int openReaders = 0;
};

}  // namespace leaderboard
