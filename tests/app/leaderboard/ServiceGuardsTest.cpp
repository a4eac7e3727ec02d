// What the score service refuses: every malformed request gets a 4xx with a JSON error and leaves
// the board as it was; a client over its rate gets 429 with Retry-After; names on the web page
// are escaped.
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TestId;

struct Malformed {
    const char* what;
    const char* method;
    std::string path;
    std::string contentType;
    std::string body;
};

std::string Body(const std::string& player, const std::string& name, const std::string& score,
                 const std::string& submission) {
    return "{\"player\":\"" + player + "\",\"name\":" + name + ",\"score\":" + score + ",\"submission\":\"" +
           submission + "\"}";
}

// A well-formed submission for the player the malformed ones name, so that any leak shows.
const std::string kPlayer = TestId(9);
const std::string kKey = TestId(99);

std::string Good(const std::string& name = "\"Eve\"", const std::string& score = "5") {
    return Body(kPlayer, name, score, kKey);
}

std::vector<Malformed> MalformedRequests() {
    const std::string json = "application/json";
    return {
        {"not JSON", "POST", "/v1/scores", json, "player=1&score=5"},
        {"truncated JSON", "POST", "/v1/scores", json, Good().substr(0, 40)},
        {"an array", "POST", "/v1/scores", json, "[" + Good() + "]"},
        {"a string", "POST", "/v1/scores", json, "\"hello\""},
        {"null", "POST", "/v1/scores", json, "null"},
        {"two objects", "POST", "/v1/scores", json, Good() + Good()},
        {"empty body", "POST", "/v1/scores", json, ""},
        {"duplicate score key", "POST", "/v1/scores", json,
         "{\"player\":\"" + kPlayer + "\",\"name\":\"Eve\",\"score\":5,\"score\":900,\"submission\":\"" + kKey + "\"}"},
        {"unknown field", "POST", "/v1/scores", json,
         "{\"player\":\"" + kPlayer + "\",\"name\":\"Eve\",\"score\":5,\"submission\":\"" + kKey +
             "\",\"admin\":true}"},
        {"missing score", "POST", "/v1/scores", json,
         "{\"player\":\"" + kPlayer + "\",\"name\":\"Eve\",\"submission\":\"" + kKey + "\"}"},
        {"missing submission", "POST", "/v1/scores", json,
         "{\"player\":\"" + kPlayer + "\",\"name\":\"Eve\",\"score\":5}"},
        {"score as a string", "POST", "/v1/scores", json, Good("\"Eve\"", "\"5\"")},
        {"score as a fraction", "POST", "/v1/scores", json, Good("\"Eve\"", "5.5")},
        {"score in exponent form", "POST", "/v1/scores", json, Good("\"Eve\"", "1e3")},
        {"score as true", "POST", "/v1/scores", json, Good("\"Eve\"", "true")},
        {"negative score", "POST", "/v1/scores", json, Good("\"Eve\"", "-1")},
        {"score over the range", "POST", "/v1/scores", json, Good("\"Eve\"", "1000000001")},
        {"score past 64 bits", "POST", "/v1/scores", json, Good("\"Eve\"", "99999999999999999999999")},
        {"name as a number", "POST", "/v1/scores", json, Good("42")},
        {"name as an object", "POST", "/v1/scores", json, Good("{\"first\":\"Eve\"}")},
        {"empty name", "POST", "/v1/scores", json, Good("\"\"")},
        {"name of 33 characters", "POST", "/v1/scores", json, Good("\"" + std::string(33, 'x') + "\"")},
        {"name with a newline", "POST", "/v1/scores", json, Good("\"Eve\\nAdmin\"")},
        {"name with a NUL", "POST", "/v1/scores", json, Good("\"Eve\\u0000\"")},
        {"name with a C1 control", "POST", "/v1/scores", json, Good("\"Eve\\u0085\"")},
        {"name not UTF-8", "POST", "/v1/scores", json, Good("\"Ev\xff\xfe\"")},
        {"name with a lone surrogate", "POST", "/v1/scores", json, Good("\"Eve\\ud800\"")},
        {"player id too short", "POST", "/v1/scores", json, Body("abc", "\"Eve\"", "5", kKey)},
        {"player id in capitals", "POST", "/v1/scores", json,
         Body("0000000000000000000000000000000A", "\"Eve\"", "5", kKey)},
        {"player id with SQL", "POST", "/v1/scores", json, Body("x' OR '1'='1", "\"Eve\"", "5", kKey)},
        {"submission key not hex", "POST", "/v1/scores", json,
         Body(kPlayer, "\"Eve\"", "5", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz")},
        {"body over the cap", "POST", "/v1/scores", json, Good("\"" + std::string(8000, 'x') + "\"")},
        {"form content type", "POST", "/v1/scores", "application/x-www-form-urlencoded", Good()},
        {"no content type", "POST", "/v1/scores", "", Good()},
        {"query on a submission", "POST", "/v1/scores?score=900", json, Good()},
        {"limit zero", "GET", "/v1/top?limit=0", "", ""},
        {"limit 101", "GET", "/v1/top?limit=101", "", ""},
        {"limit negative", "GET", "/v1/top?limit=-5", "", ""},
        {"limit not a number", "GET", "/v1/top?limit=ten", "", ""},
        {"limit with a plus sign", "GET", "/v1/top?limit=+5", "", ""},
        {"limit given twice", "GET", "/v1/top?limit=5&limit=6", "", ""},
        {"unknown parameter", "GET", "/v1/top?offset=5", "", ""},
        // The refusal quotes the name: it must still encode as JSON.
        {"unknown parameter not UTF-8", "GET", "/v1/top?%FF%FEx=5", "", ""},
        {"unknown parameter not UTF-8 on a submission", "POST", "/v1/scores?a%C0=1", json, Good()},
        {"player id of the wrong form", "GET", "/v1/players/..%2F..%2Fetc", "", ""},
        {"GET on the submission path", "GET", "/v1/scores", "", ""},
        {"PUT on the top list", "PUT", "/v1/top", json, "{}"},
        {"DELETE on the top list", "DELETE", "/v1/top", "", ""},
        {"PATCH on a player", "PATCH", "/v1/players/" + kPlayer, json, Good()},
        {"POST on the page", "POST", "/", json, Good()},
        {"unknown path", "GET", "/v1/admin", "", ""},
        {"unknown version", "POST", "/v2/scores", json, Good()},
    };
}

TEST(MalformedRequests, EachGetsA4xxWithAJsonErrorAndLeavesTheBoardAsItWas) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    ASSERT_EQ(service.Submit(TestId(1), "Ann", 10, TestId(101))->status, 200);
    ASSERT_EQ(service.Submit(TestId(2), "Bob", 20, TestId(102))->status, 200);
    const auto top = service.Store().Top(100);
    const auto cases = MalformedRequests();
    ASSERT_GE(cases.size(), 30u);
    for (const Malformed& request : cases) {
        SCOPED_TRACE(request.what);
        httplib::Request raw;
        raw.method = request.method;
        raw.path = request.path;
        if (!request.contentType.empty())
            raw.set_header("Content-Type", request.contentType);
        raw.body = request.body;
        auto result = service.Client().send(raw);
        ASSERT_TRUE(result) << "no answer";
        EXPECT_GE(result->status, 400);
        EXPECT_LT(result->status, 500);
        const json error = json::parse(result->body, nullptr, /*allow_exceptions=*/false);
        EXPECT_TRUE(error.is_object() && error.contains("error")) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        const auto after = service.Store().Top(100);
        ASSERT_EQ(after.size(), top.size());
        for (size_t i = 0; i < top.size(); ++i) {
            EXPECT_EQ(after[i].name, top[i].name);
            EXPECT_EQ(after[i].score, top[i].score);
        }
        EXPECT_FALSE(service.Store().Find(kPlayer).has_value());
    }
    // The same body, well formed, is taken: the refusals above were for what was wrong.
    auto good = service.Client().Post("/v1/scores", Good(), "application/json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
}

TEST(RateLimit, AClientOverItsRateGets429WithRetryAfterAndHealthStaysOpen) {
    leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
    settings.requestsPerSecond = 2;  // bursts of 4
    LeaderboardServiceFixture service(StoreKind::Sqlite, settings);
    ASSERT_EQ(service.Problem(), "");
    int accepted = 0;
    std::optional<httplib::Response> refused;
    for (int i = 0; i < 10 && !refused; ++i) {
        auto result = service.Client().Get("/v1/top");
        ASSERT_TRUE(result);
        if (result->status == 429)
            refused = *result;
        else
            ++accepted;
    }
    ASSERT_TRUE(refused.has_value()) << "the limit never answered";
    EXPECT_GE(accepted, 3);
    EXPECT_LE(accepted, 5);
    const std::string retryAfter = refused->get_header_value("Retry-After");
    EXPECT_TRUE(retryAfter == "1" || retryAfter == "2") << retryAfter;
    EXPECT_EQ(json::parse(refused->body)["error"], "too many requests");
    // A refused submission is not stored.
    auto submission = service.Submit(TestId(1), "Ann", 5, TestId(2));
    ASSERT_TRUE(submission);
    EXPECT_EQ(submission->status, 429);
    EXPECT_FALSE(service.Store().Find(TestId(1)).has_value());
    auto health = service.Client().Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST(RateLimit, TheBucketRefillsWithTime) {
    leaderboard::RateLimiter limiter(1);  // bursts of 2
    const auto start = leaderboard::RateLimiter::Clock::now();
    EXPECT_EQ(limiter.SecondsToWait("a", start), 0);
    EXPECT_EQ(limiter.SecondsToWait("a", start), 0);
    EXPECT_EQ(limiter.SecondsToWait("a", start), 1);
    EXPECT_EQ(limiter.SecondsToWait("b", start), 0) << "each address has its own bucket";
    EXPECT_EQ(limiter.SecondsToWait("a", start + std::chrono::milliseconds(1100)), 0);
    EXPECT_EQ(limiter.SecondsToWait("a", start + std::chrono::milliseconds(1100)), 1);
    EXPECT_EQ(leaderboard::RateLimiter(0).SecondsToWait("a", start), 0) << "0 turns the limit off";
}

TEST(BoardPage, ShowsTheTopHundredWithNamesEscaped) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    const std::string hostile = "<script>alert('x')</script>&\"";
    ASSERT_EQ(service.Submit(TestId(1), hostile, 50, TestId(100))->status, 200);
    for (int i = 2; i <= 105; ++i)
        ASSERT_EQ(service.Submit(TestId(i), "Player " + std::to_string(i), i % 40, TestId(100 + i))->status, 200);
    auto page = service.Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& html = page->body;
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    size_t rows = 0;
    for (size_t at = html.find("<td class=\"rank\">"); at != std::string::npos;
         at = html.find("<td class=\"rank\">", at + 1))
        ++rows;
    EXPECT_EQ(rows, 100u);
    EXPECT_NE(html.find("<td class=\"rank\">1</td><td class=\"name\">&lt;script"), std::string::npos);
}

TEST(BoardPage, AnEmptyBoardSaysSo) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    auto page = service.Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("No scores yet."), std::string::npos);
}

}  // namespace
