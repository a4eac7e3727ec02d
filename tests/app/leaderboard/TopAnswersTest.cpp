// Top lists and the board's page are served from answers kept until the top changes. Every
// change that reaches the best rows must show in the very next answer, also a change made by
// another service process on the same Redis; changes below the top keep the kept answers.
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using nlohmann::json;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TestId;
using Rows = std::vector<std::pair<std::string, long long>>;

// The token here and the adminToken in WithAdmin are two separate literals that have to stay
// equal, or the removals below would not be answered with 200.
const httplib::Headers kAdmin{{"Authorization", "Bearer top-answers-token"}};

leaderboard::ServerSettings WithAdmin() {
    leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
    settings.adminToken = "top-answers-token";
    return settings;
}

// A function that returns a value cannot use ASSERT, so a failed request is recorded with EXPECT
// and gives an empty list instead of a null result being read.
Rows TopList(LeaderboardServiceFixture& service, int limit) {
    Rows rows;
    auto result = service.Client().Get("/v1/top?limit=" + std::to_string(limit));
    EXPECT_TRUE(result && result->status == 200);
    if (!result)
        return rows;
    const json document = json::parse(result->body);
    for (const json& entry : document["entries"])
        rows.emplace_back(entry["name"].get<std::string>(), entry["score"].get<long long>());
    return rows;
}

Rows PageRows(LeaderboardServiceFixture& service) {
    Rows rows;
    auto result = service.Client().Get("/");
    EXPECT_TRUE(result && result->status == 200);
    if (!result)
        return rows;
    // A row counts only if its score cell directly follows its name cell and holds nothing but
    // digits; any other row is silently left out. Names are compared as they stand in the HTML,
    // without unescaping, so the steps use plain names.
    const std::regex cells(R"(<td class="name">([^<]*)</td><td class="score">(\d+)</td>)");
    // The iterator refers to both the pattern and the body without copying them, so both have to
    // outlive the loop.
    for (auto it = std::sregex_iterator(result->body.begin(), result->body.end(), cells); it != std::sregex_iterator();
         ++it)
        rows.emplace_back((*it)[1].str(), std::stoll((*it)[2].str()));
    return rows;
}

// No response at all becomes 0, which fails a comparison with 200 instead of dereferencing an
// empty result.
int Status(const httplib::Result& result) {
    return result ? result->status : 0;
}

struct Step {
    const char* what;
    std::function<int(LeaderboardServiceFixture&)> change;  // the status it answers
    Rows top;                                               // the whole board after it
};

// Makes each change through `writer` and reads every kind of kept answer through `reader`.
void ChangesShowAtOnce(LeaderboardServiceFixture& writer, LeaderboardServiceFixture& reader) {
    // The steps build on one another, so their order matters and each list is the board after all
    // changes so far. Player 1 has 30 when Cleo's 5 arrives: the name changes and the 30 stays.
    // After the removal the same player returns with 1, which shows that the old best is gone.
    // Each submission has its own last id, except the retry, which repeats 102.
    const Step steps[] = {
        {"a first player", [](auto& s) { return Status(s.Submit(TestId(1), "Ann", 10, TestId(101))); }, {{"Ann", 10}}},
        {"a higher score above",
         [](auto& s) { return Status(s.Submit(TestId(2), "Bob", 20, TestId(102))); },
         {{"Bob", 20}, {"Ann", 10}}},
        {"a new best moves a player up",
         [](auto& s) { return Status(s.Submit(TestId(1), "Ann", 30, TestId(103))); },
         {{"Ann", 30}, {"Bob", 20}}},
        {"a lower score under a new name",
         [](auto& s) { return Status(s.Submit(TestId(1), "Cleo", 5, TestId(104))); },
         {{"Cleo", 30}, {"Bob", 20}}},
        {"an equal score reached later ranks below",
         [](auto& s) { return Status(s.Submit(TestId(3), "Dee", 20, TestId(105))); },
         {{"Cleo", 30}, {"Bob", 20}, {"Dee", 20}}},
        {"a removed player",
         [](auto& s) { return Status(s.Client().Delete(("/v1/players/" + TestId(1)).c_str(), kAdmin)); },
         {{"Bob", 20}, {"Dee", 20}}},
        {"a retried submission changes nothing",
         [](auto& s) { return Status(s.Submit(TestId(2), "Bob", 20, TestId(102))); },
         {{"Bob", 20}, {"Dee", 20}}},
        {"the removed player comes back",
         [](auto& s) { return Status(s.Submit(TestId(1), "Ann", 1, TestId(106))); },
         {{"Bob", 20}, {"Dee", 20}, {"Ann", 1}}},
    };
    // Every kind of answer is kept before the first change, so that a stale one would show.
    EXPECT_EQ(TopList(reader, 1), Rows{});
    // Limits 1 and 100 are asked separately, since an answer kept for one could be stale while the
    // other is fresh.
    EXPECT_EQ(TopList(reader, 100), Rows{});
    EXPECT_EQ(PageRows(reader), Rows{});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Later steps assume this change was made, so a failure ends the run here instead of
        // failing every list after it.
        ASSERT_EQ(step.change(writer), 200);
        EXPECT_EQ(TopList(reader, 100), step.top);
        // Taking the first row requires a step that leaves at least one player on the board, which
        // holds for all the steps above.
        EXPECT_EQ(TopList(reader, 1), Rows(step.top.begin(), step.top.begin() + 1));
        EXPECT_EQ(PageRows(reader), step.top);
        EXPECT_EQ(TopList(reader, 100), step.top) << "asked again, from the kept answer";
    }
}

class TopAnswers : public testing::TestWithParam<StoreKind> {};

TEST_P(TopAnswers, EveryChangeOfTheTopShowsInTheNextAnswer) {
    LeaderboardServiceFixture service(GetParam(), WithAdmin());
    ASSERT_EQ(service.Problem(), "");
    // One service is both writer and reader here, so it has to notice its own changes.
    ChangesShowAtOnce(service, service);
}

// The store's TopVersion moves when the best rows change, and only then (a kept answer is what
// makes a top list cheap).
TEST_P(TopAnswers, TheTopVersionMovesOnlyWhenTheBestRowsChange) {
    LeaderboardServiceFixture service(GetParam(), WithAdmin());
    ASSERT_EQ(service.Problem(), "");
    leaderboard::BoardStore& store = service.Store();
    // Fills the top exactly: player i gets 1000 + i, so player 0 holds the last row with 1000. The
    // cases below use players from 500 on as newcomers, which works only while kTopRows is at most
    // 500.
    for (int i = 0; i < leaderboard::kTopRows; ++i)
        store.Submit({TestId(i), "P" + std::to_string(i), 1000 + i, TestId(1000 + i)});
    struct Case {
        const char* what;
        leaderboard::Score score;
        bool moves;
    };
    // The cases run in order on one store. The reused key carries 99999 but was already spent on
    // player 0's first score, so it must not count. Player 7 has 1007, so a submission of 1
    // changes only the name, and that alone has to move the version.
    const Case cases[] = {
        {"a score below the top", {TestId(500), "Low", 5, TestId(2000)}, false},
        {"a better score still below the top", {TestId(500), "Low", 6, TestId(2001)}, false},
        {"a retried submission", {TestId(0), "P0", 1000, TestId(1000)}, false},
        {"a reused key", {TestId(0), "P0", 99999, TestId(1000)}, false},
        {"a score equal to the last row's, reached later", {TestId(501), "Late", 1000, TestId(2002)}, false},
        {"a score into the top", {TestId(502), "High", 5000, TestId(2003)}, true},
        {"a new name of a player in the top", {TestId(7), "Renamed", 1, TestId(2004)}, true},
        {"a lower score of the last row's player", {TestId(0), "P0", 3, TestId(2005)}, false},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so that a move is blamed on the right one. Versions are
        // compared only for being different, not for how far they moved.
        const std::uint64_t before = store.TopVersion();
        store.Submit(c.score);
        EXPECT_EQ(store.TopVersion() != before, c.moves) << c.what;
    }
    const std::uint64_t before = store.TopVersion();
    // Player 9, with 1009, is still among the best rows after one newcomer has pushed out the
    // last. The removal goes through HTTP, unlike the direct submissions above, yet has to move
    // the version of the same store.
    ASSERT_EQ(Status(service.Client().Delete(("/v1/players/" + TestId(9)).c_str(), kAdmin)), 200);
    EXPECT_NE(store.TopVersion(), before) << "a removal";
}

INSTANTIATE_TEST_SUITE_P(Stores, TopAnswers, testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             // The suffix ends up in the test's name, where GoogleTest accepts
                             // only letters, digits and underscores and needs each one to be
                             // unique.
                             return info.param == StoreKind::Sqlite ? std::string("Sqlite") : std::string("Redis");
                         });

TEST(TopAnswersOnSharedRedis, AChangeMadeThroughAnotherServiceShowsAtOnce) {
    LeaderboardServiceFixture writer(StoreKind::Redis, WithAdmin());
    ASSERT_EQ(writer.Problem(), "");
    // The reader is built from the writer, so the writer has to come first; it is also destroyed
    // last. The reader makes no change itself and can learn of one only through what the two
    // share.
    LeaderboardServiceFixture reader(writer, WithAdmin());
    ASSERT_EQ(reader.Problem(), "");
    ChangesShowAtOnce(writer, reader);
}

}  // namespace
