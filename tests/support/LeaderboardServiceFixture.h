// The score service in the test process: a store (SQLite in a temporary folder, or a private
// Redis) behind a LeaderboardServer on a free loopback port, and an HTTP client for it.
#pragma once

#include "app/leaderboard/BoardStore.h"
#include "app/leaderboard/LeaderboardServer.h"
#include "support/Process.h"
#include "support/RedisServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

enum class StoreKind { Sqlite, Redis };

class LeaderboardServiceFixture {
public:
    // On the port `settings` name (0: any free one).
    explicit LeaderboardServiceFixture(StoreKind kind, leaderboard::ServerSettings settings = Unlimited());
    // A second service on the Redis of `other`, as service processes behind a load balancer
    // share one Redis.
    LeaderboardServiceFixture(const LeaderboardServiceFixture& other, leaderboard::ServerSettings settings);
    ~LeaderboardServiceFixture();

    static leaderboard::ServerSettings Unlimited();

    // Empty when the service runs; else what went wrong.
    const std::string& Problem() const { return problem; }
    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    leaderboard::BoardStore& Store() { return *store; }
    // The SQLite store's file.
    std::string DatabaseFile() const { return dir.path() + "/leaderboard.db"; }
    // The scores the SQLite store received, one per submission counted, in arrival order.
    std::vector<int> ReceivedScores() const;
    httplib::Client& Client() { return *client; }

    // POSTs a submission as JSON; the response (status 0 when the request failed).
    httplib::Result Submit(const std::string& player, const std::string& name, long long score,
                           const std::string& submission);

private:
    void Start(const std::string& storeSetting, const leaderboard::ServerSettings& settings);

    TempDir dir;
    std::string storeSetting;
    std::unique_ptr<RedisServer> redis;
    std::unique_ptr<leaderboard::BoardStore> store;
    std::unique_ptr<leaderboard::LeaderboardServer> server;
    std::unique_ptr<httplib::Client> client;
    std::thread serving;
    int port = -1;
    std::string problem;
};

// 32 hexadecimal digits made from `n`, for readable ids in tests.
std::string TestId(int n);

}  // namespace testing_support
