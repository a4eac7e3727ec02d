// The online leaderboard's local file (leaderboard-outbox.db in the data directory): results not
// yet acknowledged by the service, each with the submission key it is always sent with, and the
// last board fetched, shown while the service cannot be reached. Every write is durable when it
// returns, so a kill at any moment loses no result and a resend after it is recognised.
#pragma once

#include "engine/sdk/LeaderboardEntry.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class LeaderboardOutbox {
public:
    struct Pending {
        std::int64_t id = 0;
        std::string submission;  // 32 hexadecimal digits
        LeaderboardEntry entry;
    };

    // An empty path keeps everything in memory. A damaged file (or one that is no outbox) is
    // moved aside as "<file>.bad-<time>" and a fresh one started, into which the results that
    // still read back whole are queued again under their own submission keys, and the board when
    // it reads back whole; one error line. A file that cannot be used for another reason (the
    // machine, not the file), or a bad one that cannot be moved, keeps everything in memory for
    // the run, also with one error line.
    explicit LeaderboardOutbox(const std::filesystem::path& file);
    ~LeaderboardOutbox();
    LeaderboardOutbox(const LeaderboardOutbox&) = delete;
    LeaderboardOutbox& operator=(const LeaderboardOutbox&) = delete;

    // Queues a result under a new random submission key. Safe from any thread, as are all below.
    void Add(const LeaderboardEntry& entry);
    // Oldest first.
    std::vector<Pending> PendingResults();
    // False (one error line) when the file cannot be written.
    bool Remove(std::int64_t id);

    void SaveBoard(const std::vector<LeaderboardEntry>& rows);
    std::vector<LeaderboardEntry> LoadBoard();

private:
    void Open(const std::filesystem::path& file);
    bool Insert(const std::string& submission, const LeaderboardEntry& entry);
    void SaveBoardUnlocked(const std::vector<LeaderboardEntry>& rows);

    std::mutex mutex;
    sqlite3* database = nullptr;
};

// 32 random hexadecimal digits (128 bits from the system's random source).
std::string RandomHexId();
// Whether `id` is of that form (lowercase): a player id or a submission key.
bool IsHexId(std::string_view id);

}  // namespace engine
