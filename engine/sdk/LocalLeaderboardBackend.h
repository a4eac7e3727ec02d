// Keeps leaderboard entries in an SQLite file of the data directory. Writes happen on a worker
// thread so that adding a score never stalls a frame; the destructor finishes pending writes.
// Builds without threads (the browser) write each entry when it is submitted.
#pragma once

#include "engine/sdk/LeaderboardBackend.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class LocalLeaderboardBackend : public LeaderboardBackend {
public:
    // An empty path keeps the entries in memory only.
    explicit LocalLeaderboardBackend(std::filesystem::path file);
    ~LocalLeaderboardBackend() override;

    std::vector<LeaderboardEntry> LoadEntries() override;
    void Submit(const LeaderboardEntry& entry) override;

    // Blocks until every submitted entry is written (tests, shutdown).
    void Flush();

private:
    void Open();
    void WriteLoop();
    void Write(const LeaderboardEntry& entry);

    std::filesystem::path file;
    sqlite3* database = nullptr;
    std::vector<LeaderboardEntry> memoryOnly;  // when the file cannot be used, or would not take a score

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<LeaderboardEntry> pending;
    bool writing = false;
    bool stopping = false;
    std::thread worker;
};

}  // namespace engine
