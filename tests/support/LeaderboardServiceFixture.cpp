/*
 * Runs a leaderboard service inside the test process: opens a store, serves it on a background
 * thread and posts scores to it over HTTP. Both constructors lead to Start, which opens the store,
 * binds the port, launches the thread and creates the client last. When the store cannot be opened
 * or the port cannot be bound, Start stops there with the reason in problem and client still null,
 * so Problem() has to be checked before Submit. ReceivedScores goes past the service and reads the
 * database file itself.
 */
#include "support/LeaderboardServiceFixture.h"

#include "app/leaderboard/OpenBoardStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace testing_support {

leaderboard::ServerSettings LeaderboardServiceFixture::Unlimited() {
    leaderboard::ServerSettings settings;
    settings.port = 0;
    settings.threads = 16;
    settings.requestsPerSecond = 0;
    return settings;
}

LeaderboardServiceFixture::LeaderboardServiceFixture(StoreKind kind, leaderboard::ServerSettings settings) {
    std::string setting = "sqlite";
    if (kind == StoreKind::Redis) {
        redis = std::make_unique<RedisServer>();
        if (!redis->Ready()) {
            problem = redis->Problem();
            return;
        }
        setting = redis->Url();
    }
    Start(setting, settings);
}

LeaderboardServiceFixture::LeaderboardServiceFixture(const LeaderboardServiceFixture& other,
                                                     leaderboard::ServerSettings settings) {
    // redis is set only in a fixture that started its own server, so a fixture made by this
    // constructor cannot serve as `other` in turn. The server stays owned by `other`, which
    // therefore has to outlive this one.
    if (!other.problem.empty() || !other.redis) {
        problem = "the other service did not start on a Redis";
        return;
    }
    Start(other.storeSetting, settings);
}

void LeaderboardServiceFixture::Start(const std::string& setting, const leaderboard::ServerSettings& settings) {
    storeSetting = setting;
    try {
        store = leaderboard::OpenBoardStore(setting, dir.path());
    } catch (const leaderboard::StoreError& error) {
        problem = error.what();
        return;
    }
    server = std::make_unique<leaderboard::LeaderboardServer>(*store, settings);
    port = server->Bind();
    if (port < 0) {
        problem = "the service could not bind a port";
        return;
    }
    // Bind has already run, so port is final before the thread and the client start using it.
    serving = std::thread([this] { server->Run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(5);
    client->set_read_timeout(5);
}

LeaderboardServiceFixture::~LeaderboardServiceFixture() {
    client.reset();
    // join waits for Run to return, so Stop comes first. Without the join, destroying a joinable
    // std::thread would end the whole test program.
    if (server)
        server->Stop();
    if (serving.joinable())
        serving.join();
}

httplib::Result LeaderboardServiceFixture::Submit(const std::string& player, const std::string& name, long long score,
                                                  const std::string& submission) {
    const nlohmann::json body{{"player", player}, {"name", name}, {"score", score}, {"submission", submission}};
    return client->Post("/v1/scores", body.dump(), "application/json");
}

std::vector<int> LeaderboardServiceFixture::ReceivedScores() const {
    std::vector<int> scores;
    sqlite3* database = nullptr;
    // A file that cannot be opened or a query that cannot be prepared gives an empty list, the
    // same as no submissions.
    if (sqlite3_open_v2(DatabaseFile().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT score FROM submissions ORDER BY seq", -1, &statement, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                scores.push_back(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
    }
    // SQLite may hand out a handle even when opening fails, so it is closed on both paths; closing
    // null does nothing.
    sqlite3_close(database);
    return scores;
}

std::string TestId(int n) {
    // TestId(255) is thirty zeros followed by "ff". The cast makes a negative `n` wrap instead of
    // printing a minus sign.
    return fmt::format("{:032x}", static_cast<unsigned>(n));
}

}  // namespace testing_support
