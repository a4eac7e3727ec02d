// The score service's API on both stores: best score per player with the latest name, ties to
// whoever reached the score first, retried submissions counted once, top lists and one's own
// rank, removal by the administrator.
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using nlohmann::json;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TestId;

class BoardApi : public testing::TestWithParam<StoreKind> {
protected:
    static leaderboard::ServerSettings WithAdmin() {
        leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
        settings.adminToken = "s3cret-token";
        return settings;
    }

    void SetUp() override { ASSERT_EQ(service.Problem(), ""); }

    json Submit(int player, const std::string& name, long long score, int submission) {
        auto result = service.Submit(TestId(player), name, score, TestId(1000 + submission));
        EXPECT_TRUE(result) << "no answer";
        if (!result)
            return {};
        EXPECT_EQ(result->status, 200) << result->body;
        return json::parse(result->body);
    }

    // Names and scores of the top list, highest first.
    std::vector<std::pair<std::string, long long>> Top(int limit) {
        auto result = service.Client().Get("/v1/top?limit=" + std::to_string(limit));
        EXPECT_TRUE(result && result->status == 200);
        std::vector<std::pair<std::string, long long>> rows;
        if (!result)
            return rows;
        long long expectedRank = 1;
        const json document = json::parse(result->body);
        for (const json& entry : document["entries"]) {
            EXPECT_EQ(entry["rank"].get<long long>(), expectedRank++);
            EXPECT_FALSE(entry.contains("player")) << "player ids stay on the server";
            rows.emplace_back(entry["name"].get<std::string>(), entry["score"].get<long long>());
        }
        return rows;
    }

    LeaderboardServiceFixture service{GetParam(), WithAdmin()};
};

using Rows = std::vector<std::pair<std::string, long long>>;

TEST_P(BoardApi, KeepsEachPlayersBestWithTheNameLastUsed) {
    EXPECT_EQ(Submit(1, "Ann", 10, 1)["rank"], 1);
    Submit(2, "Bob", 20, 2);
    const json lower = Submit(1, "Annie", 5, 3);  // a worse match: the best stays, the name changes
    EXPECT_EQ(lower["score"], 10);
    EXPECT_EQ(lower["name"], "Annie");
    EXPECT_EQ(lower["rank"], 2);
    EXPECT_EQ(Top(10), (Rows{{"Bob", 20}, {"Annie", 10}}));
    const json better = Submit(1, "Annie", 30, 4);
    EXPECT_EQ(better["score"], 30);
    EXPECT_EQ(better["rank"], 1);
    EXPECT_EQ(Top(10), (Rows{{"Annie", 30}, {"Bob", 20}}));
}

TEST_P(BoardApi, EqualScoresRankByWhoReachedThemFirst) {
    Submit(1, "First", 50, 1);
    Submit(2, "Second", 50, 2);
    Submit(3, "Third", 50, 3);
    Submit(1, "First", 50, 4);  // reaching the same best again changes nothing
    Submit(3, "Third", 10, 5);
    EXPECT_EQ(Top(10), (Rows{{"First", 50}, {"Second", 50}, {"Third", 50}}));
    Submit(2, "Second", 51, 6);
    EXPECT_EQ(Top(10), (Rows{{"Second", 51}, {"First", 50}, {"Third", 50}}));
}

TEST_P(BoardApi, TheHighestAndLowestScoresKeepTheirValuesAndOrder) {
    // The Redis store packs a score and its tie order into one double: at the edges of the range
    // a wrong packing shows as a changed score or two ties swapped.
    constexpr long long kMax = 1'000'000'000;
    Submit(1, "Top", kMax, 1);
    const json second = Submit(2, "Next", kMax, 2);
    EXPECT_EQ(second["score"], kMax);
    EXPECT_EQ(second["rank"], 2);
    Submit(3, "Below", kMax - 1, 3);
    Submit(4, "Zero", 0, 4);
    Submit(5, "Zero too", 0, 5);
    EXPECT_EQ(Top(10), (Rows{{"Top", kMax}, {"Next", kMax}, {"Below", kMax - 1}, {"Zero", 0}, {"Zero too", 0}}));
    Submit(4, "Zero", 0, 6);  // the same score again keeps the first place among the zeros
    EXPECT_EQ(Submit(5, "Zero too", 1, 7)["rank"], 4);
}

TEST_P(BoardApi, ARetriedSubmissionIsCountedOnceAndAReusedKeyIsRefused) {
    const json first = Submit(1, "Ann", 40, 7);
    EXPECT_EQ(first["repeated"], false);
    Submit(1, "Ann", 10, 8);  // a later, lower result with the name kept
    const json retry = Submit(1, "Ann", 40, 7);
    EXPECT_EQ(retry["repeated"], true);
    EXPECT_EQ(retry["score"], 40);
    auto conflict = service.Submit(TestId(1), "Ann", 99, TestId(1007));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->status, 409);
    EXPECT_EQ(Top(10), (Rows{{"Ann", 40}}));
}

TEST_P(BoardApi, TopListsAreCutAtTheLimitAndAPlayerFindsTheirOwnRank) {
    for (int i = 0; i < 120; ++i)
        Submit(i, "P" + std::to_string(i), i * 3, i);
    const Rows top3 = Top(3);
    EXPECT_EQ(top3, (Rows{{"P119", 357}, {"P118", 354}, {"P117", 351}}));
    EXPECT_EQ(Top(100).size(), 100u);
    auto noLimit = service.Client().Get("/v1/top");
    ASSERT_TRUE(noLimit);
    EXPECT_EQ(json::parse(noLimit->body)["entries"].size(), 10u);

    auto own = service.Client().Get("/v1/players/" + TestId(7));
    ASSERT_TRUE(own);
    ASSERT_EQ(own->status, 200);
    const json standing = json::parse(own->body);
    EXPECT_EQ(standing["name"], "P7");
    EXPECT_EQ(standing["score"], 21);
    EXPECT_EQ(standing["rank"], 113);
    auto unknown = service.Client().Get("/v1/players/" + TestId(555));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_P(BoardApi, SubmissionsArrivingTogetherAreEachCountedOnce) {
    // Eight clients at once, each retrying every result once: the store commits them in shared
    // batches and must keep them apart.
    constexpr int kClients = 8;
    constexpr int kEach = 25;
    std::vector<std::thread> clients;
    std::atomic<int> failures = 0;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", service.Port());
            for (int n = 0; n < kEach; ++n) {
                const json body{{"player", TestId(c)},
                                {"name", "C" + std::to_string(c)},
                                {"score", n * kClients + c},
                                {"submission", TestId(10000 + c * kEach + n)}};
                for (int attempt = 0; attempt < 2; ++attempt) {
                    auto result = client.Post("/v1/scores", body.dump(), "application/json");
                    if (!result || result->status != 200) {
                        ++failures;
                        continue;
                    }
                    // Each answer is this submission's own, not another one's of the same batch.
                    const json answer = json::parse(result->body);
                    if (answer["repeated"].get<bool>() != (attempt == 1) || answer["player"] != body["player"] ||
                        answer["name"] != body["name"] || answer["score"] != body["score"])
                        ++failures;
                }
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_EQ(failures.load(), 0);
    Rows expected;
    for (int c = kClients - 1; c >= 0; --c)
        expected.emplace_back("C" + std::to_string(c), (kEach - 1) * kClients + c);
    EXPECT_EQ(Top(100), expected);
}

TEST_P(BoardApi, HealthNamesTheStore) {
    auto health = service.Client().Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["store"], GetParam() == StoreKind::Sqlite ? "sqlite" : "redis");
}

TEST_P(BoardApi, TheAdministratorRemovesAPlayerOnlyWithTheRightToken) {
    Submit(1, "Cheater", 999, 1);
    Submit(2, "Fair", 10, 2);
    const std::string path = "/v1/players/" + TestId(1);
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        {"no token", {}, 401},
        {"not a bearer token", {{"Authorization", "Basic s3cret-token"}}, 401},
        {"wrong token", {{"Authorization", "Bearer s3cret-tokeN"}}, 403},
        {"a prefix of the token", {{"Authorization", "Bearer s3cret"}}, 403},
        {"the token and more", {{"Authorization", "Bearer s3cret-token-and-more"}}, 403},
        {"empty token", {{"Authorization", "Bearer "}}, 401},
    };
    for (const Case& refused : cases) {
        auto result = service.Client().Delete(path.c_str(), refused.headers);
        ASSERT_TRUE(result) << refused.what;
        EXPECT_EQ(result->status, refused.status) << refused.what;
        EXPECT_TRUE(json::parse(result->body).contains("error")) << refused.what;
    }
    EXPECT_EQ(Top(10), (Rows{{"Cheater", 999}, {"Fair", 10}}));
    const httplib::Headers right{{"Authorization", "Bearer s3cret-token"}};
    auto removed = service.Client().Delete(path.c_str(), right);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 200);
    EXPECT_EQ(Top(10), (Rows{{"Fair", 10}}));
    auto again = service.Client().Delete(path.c_str(), right);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 404);
    // The removed player's next result starts a new row.
    Submit(1, "Reformed", 3, 3);
    EXPECT_EQ(Top(10), (Rows{{"Fair", 10}, {"Reformed", 3}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardApi, testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             return info.param == StoreKind::Sqlite ? std::string("Sqlite") : std::string("Redis");
                         });

TEST(BoardApiAdministration, WithoutATokenSetTheAdministratorApiIsOff) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    service.Submit(TestId(1), "Ann", 5, TestId(2));
    auto result = service.Client().Delete(("/v1/players/" + TestId(1)).c_str(), {{"Authorization", "Bearer "}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(json::parse(result->body)["error"], "the administrator API is off");
    EXPECT_TRUE(service.Store().Find(TestId(1)).has_value());
}

}  // namespace
