// The leaderboard on the score service, shared by every player. A submitted result goes first
// into the outbox file and returns; the delivery sends it with its submission key, retries with
// backoff while the service cannot be reached, and drops it from the outbox only once the
// service has answered for it, so that a crash, a kill or a network failure loses nothing and a
// resend is counted once. The board is fetched when the backend starts (waited for briefly) and
// after each delivery; without the service the last fetched board is shown.
//
// The delivery is a step function with no thread of its own (`Step`): by default a worker thread
// runs it; in polled mode the owner calls `Poll()` every frame instead (for platforms without
// threads, with a transport that does not block).
#pragma once

#include "engine/sdk/LeaderboardBackend.h"
#include "engine/sdk/LeaderboardOutbox.h"
#include "engine/sdk/LeaderboardTransport.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

class OnlineLeaderboardBackend : public LeaderboardBackend {
public:
    using Clock = std::chrono::steady_clock;
    enum class Threading { OwnThread, Polled };

    struct Settings {
        std::string player;                // the install's id, 32 hexadecimal digits
        std::filesystem::path outboxFile;  // empty: in memory only
        std::chrono::milliseconds firstFetchWait{1500};
        std::chrono::milliseconds firstRetry{500};
        std::chrono::milliseconds longestRetry{30000};
        int boardRows = 100;
    };

    OnlineLeaderboardBackend(Settings settings, std::unique_ptr<LeaderboardTransport> transport,
                             Threading threading = Threading::OwnThread);
    ~OnlineLeaderboardBackend() override;

    // The game's backend for the service at `url`: the install's player id from the settings
    // store (made on first use) and the outbox in `dataDirectory`.
    static std::unique_ptr<OnlineLeaderboardBackend> ForThisInstall(const std::string& url,
                                                                    const std::filesystem::path& dataDirectory);

    std::vector<LeaderboardEntry> LoadEntries() override;
    void Submit(const LeaderboardEntry& entry) override;
    bool KeepsBestPerPlayer() const override { return true; }
    std::optional<std::vector<LeaderboardEntry>> TakeUpdate() override;

    // Polled mode: runs the delivery's step when one is due.
    void Poll() override;
    // One delivery step: fetches the board when it is wanted, else sends the oldest result. The
    // time of the next step wanted.
    Clock::time_point Step(Clock::time_point now);

    // Results not yet acknowledged (tests).
    size_t PendingCount() { return outbox.PendingResults().size(); }

private:
    bool FetchBoard();
    void Deliver(const LeaderboardOutbox::Pending& pending, Clock::time_point now);
    void WorkLoop();
    std::vector<LeaderboardEntry> WithPendingResults(std::vector<LeaderboardEntry> rows);

    Settings settings;
    std::unique_ptr<LeaderboardTransport> transport;
    LeaderboardOutbox outbox;
    Threading threading;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable fetched;
    bool stopping = false;
    bool boardWanted = true;
    bool firstFetchDone = false;
    bool firstFetchOk = false;
    std::optional<std::vector<LeaderboardEntry>> update;
    std::vector<LeaderboardEntry> lastBoard;
    Clock::time_point nextAttempt{};
    std::chrono::milliseconds retryDelay{0};
    Clock::time_point nextPoll{};
    std::thread worker;
};

}  // namespace engine
