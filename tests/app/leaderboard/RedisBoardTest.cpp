// What only the shared store does: a submission is two round trips to Redis, so a service killed
// between them, or before it moved the top version, leaves a key that says how far it got, and
// the retry finishes the work; each player is one member of the sorted set, kept at their best
// by ZADD GT even when two service processes improve the same player at once; and the number
// that orders the set keeps every score exact, also past the count of ties it can tell apart.
#include "app/leaderboard/RedisBoardStore.h"
#include "support/LeaderboardServiceFixture.h"
#include "support/RedisServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using leaderboard::RedisBoardStore;
using leaderboard::Score;
using leaderboard::SubmitOutcome;
using testing_support::RedisServer;
using testing_support::RunRedisCommands;
using testing_support::TestId;
using Rows = std::vector<std::pair<std::string, long long>>;

// The store's keys, as docs/leaderboard.md lays them out.
const std::string kBoard = "{whirlwind}:board";
const std::string kNames = "{whirlwind}:names";
const std::string kTies = "{whirlwind}:ties";

std::string KeyOf(const Score& score) {
    return "{whirlwind}:submitted:" + score.submission;
}

std::string FingerprintOf(const Score& score) {
    return score.player + '\n' + std::to_string(score.score) + '\n' + score.name;
}

Rows TopRows(RedisBoardStore& store) {
    Rows rows;
    for (const leaderboard::Standing& row : store.Top(leaderboard::kTopRows))
        rows.emplace_back(row.name, row.score);
    return rows;
}

// Puts the submission back to where a service killed at `stage` left it: "claimed" (the key
// taken, nothing written) or "written" (best and name written, the top version not moved).
void KilledAt(const RedisServer& redis, const Score& score, const std::string& stage,
              const std::optional<Score>& bestBefore) {
    if (stage == "claimed") {
        RunRedisCommands(redis.Port(), {{"ZREM", kBoard, score.player}, {"HDEL", kNames, score.player}});
        if (bestBefore) {  // the player's row as it was before the killed attempt
            const std::string number = std::to_string(bestBefore->score * (std::int64_t{1} << 23) + (1 << 23) - 1);
            RunRedisCommands(redis.Port(), {{"ZADD", kBoard, number, score.player},
                                            {"HSET", kNames, score.player, bestBefore->name}});
        }
    }
    const std::string letter = stage == "claimed" ? "p" : "w";
    ASSERT_EQ(RunRedisCommands(redis.Port(), {{"SET", KeyOf(score), letter + FingerprintOf(score), "XX", "KEEPTTL"}}),
              "OK");
}

TEST(RedisBoard, ARetryFinishesWhatAKilledAttemptLeftUndone) {
    struct Case {
        const char* what;
        std::optional<Score> before;  // the player's result before the killed attempt
        Score killed;
        const char* stage;
        std::optional<Score> meanwhile;  // another player's, after the kill and before the retry
        SubmitOutcome retryOutcome;
        Rows top;  // after the retry
        long long rank;
    };
    const Score ann{TestId(1), "Ann", 50, TestId(101)};
    const Case cases[] = {
        {"killed before any write: the score lands, after an equal one that landed meanwhile",
         std::nullopt,
         ann,
         "claimed",
         Score{TestId(2), "Bob", 50, TestId(102)},
         SubmitOutcome::Stored,
         {{"Bob", 50}, {"Ann", 50}},
         2},
        {"killed before any write of a new best and a new name: both land",
         Score{TestId(1), "Old", 30, TestId(100)},
         ann,
         "claimed",
         std::nullopt,
         SubmitOutcome::Stored,
         {{"Ann", 50}},
         1},
        {"killed after the writes: the retry only reads",
         std::nullopt,
         ann,
         "written",
         Score{TestId(2), "Bob", 50, TestId(102)},
         SubmitOutcome::Repeated,
         {{"Ann", 50}, {"Bob", 50}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RedisServer redis;
        ASSERT_TRUE(redis.Ready()) << redis.Problem();
        RedisBoardStore store("127.0.0.1", redis.Port());
        if (c.before) {
            ASSERT_EQ(store.Submit(*c.before).outcome, SubmitOutcome::Stored);
        }
        ASSERT_EQ(store.Submit(c.killed).outcome, SubmitOutcome::Stored);
        KilledAt(redis, c.killed, c.stage, c.before);
        if (c.meanwhile) {
            ASSERT_EQ(store.Submit(*c.meanwhile).outcome, SubmitOutcome::Stored);
        }
        const std::uint64_t version = store.TopVersion();

        const leaderboard::SubmitResult retry = store.Submit(c.killed);
        EXPECT_EQ(retry.outcome, c.retryOutcome);
        EXPECT_EQ(retry.standing.name, c.killed.name);
        EXPECT_EQ(retry.standing.score, c.killed.score);
        EXPECT_EQ(retry.standing.rank, c.rank);
        EXPECT_EQ(TopRows(store), c.top);
        // The killed attempt may have died before the top version moved: the retry moves it, so
        // that other service processes stop serving the top list they kept.
        EXPECT_NE(store.TopVersion(), version);
        const std::uint64_t finished = store.TopVersion();
        EXPECT_EQ(store.Submit(c.killed).outcome, SubmitOutcome::Repeated);
        EXPECT_EQ(store.TopVersion(), finished) << "a second retry finds the work done";
        EXPECT_EQ(TopRows(store), c.top);
    }
}

TEST(RedisBoard, TwoServicesImprovingOnePlayerAtOnceLeaveOneRowAtTheBest) {
    RedisServer redis;
    ASSERT_TRUE(redis.Ready()) << redis.Problem();
    RedisBoardStore first("127.0.0.1", redis.Port());
    RedisBoardStore second("127.0.0.1", redis.Port());
    first.Submit({TestId(9), "Other", 500, TestId(9)});
    constexpr int kEach = 60;
    std::vector<std::thread> writers;
    for (RedisBoardStore* store : {&first, &second})
        for (int w = 0; w < 2; ++w)
            writers.emplace_back([store, w, base = store == &first ? 0 : 1] {
                for (int n = 0; n < kEach; ++n) {
                    // Rising scores from both services, crossing: 1, 2, 3, ... interleaved.
                    const int score = (n * 4 + w * 2 + base) * 5 + 1;
                    store->Submit({TestId(1), "Ann", score, TestId(1000 + score)});
                }
            });
    for (std::thread& writer : writers)
        writer.join();
    const long long best = ((kEach - 1) * 4 + 3) * 5 + 1;
    EXPECT_EQ(TopRows(first), (Rows{{"Ann", best}, {"Other", 500}}));
    ASSERT_TRUE(second.Find(TestId(1)).has_value());
    EXPECT_EQ(second.Find(TestId(1))->score, best);
    EXPECT_EQ(RunRedisCommands(redis.Port(), {{"ZCARD", kBoard}}), "2");
}

TEST(RedisBoard, ScoresStayExactAndInOrderPastTheTiesItCanTellApart) {
    RedisServer redis;
    ASSERT_TRUE(redis.Ready()) << redis.Problem();
    RedisBoardStore store("127.0.0.1", redis.Port());
    // As if 8.4 million players had reached 50 before: the tie count is past what the number
    // can hold, and the later ones must still rank as 50, above every 49.
    ASSERT_EQ(RunRedisCommands(redis.Port(), {{"HSET", kTies, "50", std::to_string((1 << 23) + 5)}}), "1");
    store.Submit({TestId(3), "Low", 49, TestId(103)});
    store.Submit({TestId(1), "Ann", 50, TestId(101)});
    store.Submit({TestId(2), "Bob", 50, TestId(102)});
    store.Submit({TestId(4), "High", 51, TestId(104)});
    const std::vector<leaderboard::Standing> top = store.Top(10);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].name, "High");
    EXPECT_EQ(top[1].score, 50);
    EXPECT_EQ(top[2].score, 50);
    EXPECT_EQ(top[3].name, "Low");
    EXPECT_EQ(top[3].score, 49);
    EXPECT_EQ(store.Find(TestId(1))->score, 50);
    EXPECT_EQ(store.Find(TestId(3))->rank, 4);
}

}  // namespace
