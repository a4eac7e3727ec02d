// The service as a process: SIGTERM finishes the request in flight and closes the store; kill -9
// in the middle of a write load never loses an acknowledged score nor damages the store.
#include "app/leaderboard/RedisBoardStore.h"
#include "app/leaderboard/SqliteBoardStore.h"
#include "e2e/E2eProcess.h"
#include "support/LeaderboardServiceFixture.h"
#include "support/LeaderboardServiceProcess.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>

namespace {

using testing_support::LeaderboardServiceProcess;
using testing_support::TempDir;
using testing_support::TestId;

// Opens a plain TCP connection to the loopback address and hands the descriptor to the caller, who
// must close it. A failed connect closes it here and answers -1, which a test also uses to show
// that nothing listens any more. A raw socket is needed because an HTTP client would not send a
// request in two halves.
int Connect(int port) {
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socketFd);
        return -1;
    }
    return socketFd;
}

// send() may take just part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a connection closed by the other side into an error return; without it SIGPIPE would end
// the test process. An error ends the function quietly, and the caller notices it by the missing
// answer.
void SendAll(int socketFd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = send(socketFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<size_t>(count);
    }
}

// Collects bytes until the service closes the connection, an error comes or nothing arrives for
// ten seconds. The timeout holds for each recv() and not for the whole answer. The text may thus
// be empty or cut short, and the caller has to look at what it got.
std::string ReadAll(int socketFd) {
    timeval timeout{10, 0};
    setsockopt(socketFd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string answer;
    char buffer[4096];
    for (ssize_t count; (count = recv(socketFd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(count));
    return answer;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    std::string result = "cannot open";
    // Without the CREATE flag a missing file is an error and not a new, empty and therefore sound
    // database. Write access lets SQLite recover the write-ahead log that a killed process left
    // behind.
    if (sqlite3_open_v2(file.string().c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // Also runs after a failed open, because SQLite usually hands out a handle even then; closing
    // a null one does nothing.
    sqlite3_close(database);
    return result;
}

// The request straddles the signal: headers and 20 bytes of body before it, the rest after. The
// answer, the exit code, the log and the file then show in turn that the stop waited for it.
TEST(ServiceProcess, SigtermFinishesTheRequestInFlightAndClosesTheStore) {
    TempDir dir;
    LeaderboardServiceProcess service({"--data-dir", dir.path()}, dir.path() + "/service.log");
    ASSERT_GT(service.Port(), 0) << service.Log();
    const std::string body =
        R"({"player":")" + TestId(1) + R"(","name":"Ann","score":42,"submission":")" + TestId(2) + R"("})";
    const int socketFd = Connect(service.Port());
    ASSERT_GE(socketFd, 0);
    // Half a request is on its way when the signal comes.
    SendAll(socketFd, "POST /v1/scores HTTP/1.1\r\nHost: test\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 20));
    // Gives the service time to read the first half, so that the request has begun when the signal
    // comes. The pause after the signal lets the stop get under way before the rest is sent.
    // Without the two, the request could be over before the stop or not yet seen by it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    service.Child().Signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Content-Length promised the whole body, so the service cannot answer until these bytes
    // arrive.
    SendAll(socketFd, body.substr(20));
    const std::string answer = ReadAll(socketFd);
    close(socketFd);
    // rfind with position 0 matches at the very start alone, so this asks whether the answer
    // begins with the status line.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"rank\":1"), std::string::npos) << answer;
    EXPECT_EQ(service.Child().Wait(std::chrono::seconds(10)), std::optional<int>(0)) << service.Log();
    EXPECT_NE(service.Log().find("whirlwind-leaderboard: stopped"), std::string::npos) << service.Log();
    EXPECT_LT(Connect(service.Port()), 0) << "nothing listens after the stop";
    // Closed cleanly: the write-ahead log was folded into the database.
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    // Looked at before anything opens the database again, because opening it could create a new
    // log file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/leaderboard.db-wal"));
    EXPECT_EQ(IntegrityCheck(file), "ok");
    leaderboard::SqliteBoardStore store(file);
    const auto standing = store.Find(TestId(1));
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->score, 42);
}

// Writers on four threads call `write` (true when the service acknowledged) on clients of their
// own until the service is killed with SIGKILL, at a random moment once five writes were
// acknowledged; answers how many were.
int WriteUntilKilled(LeaderboardServiceProcess& service, std::mt19937& random,
                     const std::function<bool(httplib::Client&)>& write) {
    // Four clients at once make it likely that the kill finds several requests at different
    // stages.
    constexpr int kWriters = 4;
    std::atomic<int> acknowledged = 0;
    std::atomic<bool> killed = false;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, port = service.Port()] {
            httplib::Client client("127.0.0.1", port);
            // Short timeouts bound how long a writer can hang on a dead service, and with it how
            // long the join below can take.
            client.set_connection_timeout(2);
            client.set_read_timeout(2);
            while (!killed)
                if (write(client))
                    ++acknowledged;
        });
    // The wait has an end, so a service that acknowledges nothing does not hang the test. The kill
    // then still happens, and the callers fail on their check for at least five.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (acknowledged < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Up to 40 ms of extra load moves the kill to a different point of the writes from round to
    // round.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
    service.Child().Signal(SIGKILL);
    // The process must be gone before the caller opens its files, or the caller would meet a lock
    // that is still held.
    service.Child().Wait(std::chrono::seconds(5));
    // Set after the kill and not before, so that the writers keep up the load until the service
    // dies. Requests that fail in between are simply not counted.
    killed = true;
    // Joined before returning: the threads hold references to the counter, the flag and `write`,
    // and the count is final only once they have ended.
    for (std::thread& writer : writers)
        writer.join();
    return acknowledged;
}

// Goes through the lock's whole life: held by the first process, refused to the second, and free
// again once the first has stopped.
TEST(ServiceProcess, ASecondServiceOnTheSameDataFolderRefusesToStart) {
    TempDir dir;
    // Held by pointer so that it can be destroyed in the middle of the test, before the third
    // service starts.
    auto first = std::make_unique<LeaderboardServiceProcess>(std::vector<std::string>{"--data-dir", dir.path()},
                                                             dir.path() + "/first.log");
    ASSERT_GT(first->Port(), 0) << first->Log();
    {
        LeaderboardServiceProcess second({"--data-dir", dir.path()}, dir.path() + "/second.log");
        // A port of 0 stands for a service that never came up to listen; the exit code 1 below
        // shows that it gave up by itself.
        EXPECT_EQ(second.Port(), 0) << second.Log();
        EXPECT_EQ(second.Child().Wait(std::chrono::seconds(10)), std::optional<int>(1));
        EXPECT_NE(second.Log().find("leaderboard.db.lock is held by another process"), std::string::npos)
            << second.Log();
    }
    first->Child().Signal(SIGTERM);
    EXPECT_EQ(first->Child().Wait(std::chrono::seconds(10)), std::optional<int>(0)) << first->Log();
    first.reset();
    LeaderboardServiceProcess next({"--data-dir", dir.path()}, dir.path() + "/next.log");
    EXPECT_GT(next.Port(), 0) << "the folder is free once its service has stopped: " << next.Log();
}

// All rounds use the same folder, so each service opens what the last kill left. The map of
// acknowledged scores grows across the rounds, and a score from the first is looked up again after
// each later kill.
TEST(ServiceProcess, KillNineDuringAWriteLoadLosesNoAcknowledgedScore) {
    TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    const std::string log = dir.path() + "/service.log";
    // A fixed seed repeats the same series of delays before the kill. What the kill interrupts
    // still varies with the scheduling of threads.
    std::mt19937 random(22);
    // Counts on through all rounds, so no player or submission key is used twice, and a number
    // whose write was cut off is not tried again.
    std::atomic<int> nextPlayer = 1;
    std::map<int, long long> acknowledged;  // player → acknowledged score
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The rate limit is off, as the writers would otherwise run into 429 and the load would
        // dry up.
        LeaderboardServiceProcess service({"--data-dir", dir.path(), "--rate-limit", "0", "--threads", "8"}, log);
        ASSERT_GT(service.Port(), 0) << service.Log();
        std::mutex mutex;
        const int acknowledgedThisRound = WriteUntilKilled(service, random, [&](httplib::Client& client) {
            const int player = nextPlayer++;
            // Player 1234 gets 234, so the expected score follows from the number and neighbours
            // differ.
            const long long score = player % 1000;
            const nlohmann::json body{{"player", TestId(player)},
                                      {"name", "P" + std::to_string(player)},
                                      {"score", score},
                                      {"submission", TestId(1'000'000 + player)}};
            auto result = client.Post("/v1/scores", body.dump(), "application/json");
            if (!result || result->status != 200)
                return false;
            // The four writers share the map. A score is entered only after its 200, so a write
            // that was stored but not answered is left out; the test makes no claim about it.
            std::lock_guard lock(mutex);
            acknowledged[player] = score;
            return true;
        });
        ASSERT_GE(acknowledgedThisRound, 5) << service.Log();

        // Runs while no service is alive, and before the store below opens the file and does its
        // own work on it.
        ASSERT_EQ(IntegrityCheck(file), "ok");
        // Ends with the round. It holds the file's lock while it lives, so the next service could
        // not start if it were kept.
        leaderboard::SqliteBoardStore store(file);
        for (const auto& [player, score] : acknowledged) {
            const auto standing = store.Find(TestId(player));
            ASSERT_TRUE(standing.has_value()) << "acknowledged player " << player << " lost";
            ASSERT_EQ(standing->score, score);
        }
    }
    // Five in each of the 50 rounds already give 250; this asks for more than that bare minimum.
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(kRounds * 5));
}

// On Redis a submission is two round trips, so a kill leaves some claimed and not written. The
// writers retry what was not answered, as the game's outbox does, through the next service: no
// acknowledged score is lost, every retried one lands, and among equal scores one acknowledged
// before another was first sent ranks first.
TEST(ServiceProcess, KillNineOnRedisLosesNothingAndTheRetriesFinishTheRest) {
    using Clock = std::chrono::steady_clock;
    // Lives outside the loop and is not the process being killed, so the data stays in it from one
    // service to the next.
    testing_support::RedisServer redis;
    ASSERT_TRUE(redis.Ready()) << redis.Problem();
    TempDir dir;
    const std::string log = dir.path() + "/service.log";
    // The two times bracket the submission: firstSent is taken before it leaves and acknowledged
    // after its 200 has arrived. An empty acknowledged marks one that must be retried.
    struct Sent {
        long long score = 0;
        Clock::time_point firstSent;
        std::optional<Clock::time_point> acknowledged;
    };
    std::mutex mutex;
    std::map<int, Sent> sent;  // player -> their one submission
    std::mt19937 random(23);
    std::atomic<int> nextPlayer = 1;
    // The key follows from the player, so a retry sends exactly the same submission and the
    // service can finish a claimed one without counting it as new.
    const auto post = [](httplib::Client& client, int player, long long score) {
        const nlohmann::json body{{"player", TestId(player)},
                                  {"name", "P" + std::to_string(player)},
                                  {"score", score},
                                  {"submission", TestId(2'000'000 + player)}};
        auto result = client.Post("/v1/scores", body.dump(), "application/json");
        return result && result->status == 200;
    };
    constexpr int kRounds = 20;
    // Runs 21 services for 20 kills: the extra one retries what the last kill cut off.
    for (int round = 0; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LeaderboardServiceProcess service({"--store", redis.Url(), "--rate-limit", "0", "--threads", "8"}, log);
        ASSERT_GT(service.Port(), 0) << service.Log();
        httplib::Client retrying("127.0.0.1", service.Port());
        // Needs no lock, because the writers of the round before were joined in WriteUntilKilled
        // and the new ones have not started.
        for (auto& [player, submission] : sent)
            if (!submission.acknowledged) {
                ASSERT_TRUE(post(retrying, player, submission.score)) << "the retry of player " << player;
                submission.acknowledged = Clock::now();
            }
        if (round == kRounds)
            break;  // the last service only finishes the retries
        const int acknowledgedThisRound = WriteUntilKilled(service, random, [&](httplib::Client& client) {
            const int player = nextPlayer++;
            const long long score = player % 7;  // many equal scores
            {
                // Entered before the request goes out, so a submission that the kill cuts off is
                // still known and gets its retry. Entered afterwards, it would be lost to the
                // test.
                std::lock_guard lock(mutex);
                sent[player] = {score, Clock::now(), std::nullopt};
            }
            if (!post(client, player, score))
                return false;
            // Locked again and not held since the entry above, as holding it during the request
            // would let just one writer send at a time.
            std::lock_guard lock(mutex);
            sent[player].acknowledged = Clock::now();
            return true;
        });
        ASSERT_GE(acknowledgedThisRound, 5) << service.Log();
    }

    leaderboard::RedisBoardStore store("127.0.0.1", redis.Port());
    std::map<long long, std::vector<std::pair<std::int64_t, int>>> ranksByScore;  // score -> (rank, player)
    for (const auto& [player, submission] : sent) {
        // Covers everything that was sent, not just what was answered at first: after the last
        // round's retries each submission has its 200.
        const auto standing = store.Find(TestId(player));
        ASSERT_TRUE(standing.has_value()) << "player " << player << " lost";
        ASSERT_EQ(standing->score, submission.score) << "player " << player;
        ranksByScore[submission.score].emplace_back(standing->rank, player);
    }
    for (auto& [score, ranked] : ranksByScore) {
        // Pairs sort by rank first, so afterwards a lower index means a better place.
        std::sort(ranked.begin(), ranked.end());
        // Compares each player with those ranked below them. Players 3 and 10 both score 3: if 3
        // was answered before 10 was first sent, 3 must not stand below 10. When the two times
        // overlap, either order passes. Reading `acknowledged` is sound because the last round
        // filled it for all.
        for (size_t above = 0; above < ranked.size(); ++above)
            for (size_t below = above + 1; below < ranked.size(); ++below)
                ASSERT_FALSE(*sent[ranked[below].second].acknowledged < sent[ranked[above].second].firstSent)
                    << "player " << ranked[below].second << " was answered before player " << ranked[above].second
                    << " was sent, and ranks below them at " << score;
    }
    EXPECT_GT(sent.size(), static_cast<size_t>(kRounds * 5));
}

}  // namespace
