// The Redis store on a Redis Cluster of two nodes on loopback. Pointed at a node that does not
// serve the board's slot, the store follows its MOVED to the node that does and stays there;
// while the slot migrates, the old node's ASK sends one command to the new node.
#include "app/leaderboard/RedisBoardStore.h"
#include "support/LeaderboardServiceFixture.h"
#include "support/RedisServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using testing_support::RedisServer;
using testing_support::TestId;

std::string OnNode(int port, const std::vector<std::string>& words) {
    return testing_support::RunRedisCommands(port, {words});
}

// The node's count of GET commands, redirected ones too.
std::string GetStats(int port) {
    const std::string stats = OnNode(port, {"INFO", "commandstats"});
    const size_t at = stats.find("cmdstat_get:");
    return at == std::string::npos ? std::string() : stats.substr(at, stats.find('\r', at) - at);
}

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

const std::string kVersionKey = "{whirlwind}:top-version";

// Two nodes that know each other, every slot served by `serving`.
void JoinWithEverySlotOn(const RedisServer& serving, const RedisServer& other) {
    ASSERT_TRUE(serving.Ready()) << serving.Problem();
    ASSERT_TRUE(other.Ready()) << other.Problem();
    ASSERT_EQ(OnNode(serving.Port(), {"CLUSTER", "ADDSLOTSRANGE", "0", "16383"}), "OK");
    ASSERT_EQ(OnNode(other.Port(), {"CLUSTER", "MEET", "127.0.0.1", std::to_string(serving.Port()),
                                    std::to_string(serving.ClusterBusPort())}),
              "OK");
    // Once the other node redirects, it knows who serves the slots.
    ASSERT_TRUE(Eventually([&] {
        return OnNode(other.Port(), {"GET", kVersionKey}).starts_with("MOVED ");
    })) << OnNode(other.Port(), {"GET", kVersionKey});
    ASSERT_TRUE(Eventually([&] { return OnNode(serving.Port(), {"GET", kVersionKey}) == "(nil)"; }));
}

TEST(RedisCluster, TheStoreFollowsMovedToTheNodeThatServesTheBoard) {
    RedisServer serving(RedisServer::Mode::ClusterNode);
    RedisServer empty(RedisServer::Mode::ClusterNode);
    JoinWithEverySlotOn(serving, empty);

    leaderboard::RedisBoardStore store("127.0.0.1", empty.Port());
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 10, TestId(101)}).standing.rank, 1);
    EXPECT_EQ(store.Submit({TestId(2), "Bob", 20, TestId(102)}).standing.rank, 1);
    EXPECT_EQ(store.Submit({TestId(2), "Bob", 20, TestId(102)}).outcome, leaderboard::SubmitOutcome::Repeated);
    const std::vector<leaderboard::Standing> top = store.Top(10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].name, "Bob");
    EXPECT_EQ(top[1].name, "Ann");
    ASSERT_TRUE(store.Find(TestId(1)).has_value());
    EXPECT_EQ(store.Find(TestId(1))->rank, 2);
    EXPECT_NE(store.TopVersion(), 0u);
    EXPECT_TRUE(store.Remove(TestId(2)));
    EXPECT_EQ(store.Top(10).size(), 1u);
    EXPECT_EQ(OnNode(empty.Port(), {"DBSIZE"}), "0") << "nothing is kept on the node that redirected";
    EXPECT_NE(OnNode(serving.Port(), {"DBSIZE"}), "0");
}

TEST(RedisCluster, WhileTheBoardsSlotMigratesAnAskSendsOneCommandToTheNewNode) {
    RedisServer source(RedisServer::Mode::ClusterNode);
    RedisServer target(RedisServer::Mode::ClusterNode);
    JoinWithEverySlotOn(source, target);
    const std::string slot = OnNode(source.Port(), {"CLUSTER", "KEYSLOT", kVersionKey});
    const std::string sourceId = OnNode(source.Port(), {"CLUSTER", "MYID"});
    const std::string targetId = OnNode(target.Port(), {"CLUSTER", "MYID"});
    ASSERT_EQ(OnNode(target.Port(), {"CLUSTER", "SETSLOT", slot, "IMPORTING", sourceId}), "OK");
    ASSERT_EQ(OnNode(source.Port(), {"CLUSTER", "SETSLOT", slot, "MIGRATING", targetId}), "OK");
    // The version has moved already; the source no longer has it and answers ASK for it.
    ASSERT_EQ(testing_support::RunRedisCommands(target.Port(), {{"ASKING"}, {"SET", kVersionKey, "7"}}), "OK");
    ASSERT_TRUE(OnNode(source.Port(), {"GET", kVersionKey}).starts_with("ASK "));

    leaderboard::RedisBoardStore store("127.0.0.1", source.Port());
    EXPECT_EQ(store.TopVersion(), 7u);
    // An ASK moves one command only: the next one still goes to the source first.
    ASSERT_EQ(testing_support::RunRedisCommands(target.Port(), {{"ASKING"}, {"INCR", kVersionKey}}), "8");
    const std::string sourceGetsBefore = GetStats(source.Port());
    EXPECT_EQ(store.TopVersion(), 8u);
    EXPECT_NE(GetStats(source.Port()), sourceGetsBefore) << "the source was not asked again";
    EXPECT_EQ(OnNode(source.Port(), {"CLUSTER", "COUNTKEYSINSLOT", slot}), "0");
}

}  // namespace
