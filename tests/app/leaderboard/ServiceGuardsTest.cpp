// What the score service refuses: every malformed request gets a 4xx with a JSON error and leaves
// the board as it was; a client over its rate gets 429 with Retry-After, also each client behind
// a trusted proxy; names on the web page are escaped.
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TestId;

// One refused request as it goes over the wire. `what` is used for the failure trace alone. An
// empty contentType means that no Content-Type header is sent, not that an empty one is. The rows
// below fill the members by position, so the order here and in the table must stay the same.
struct Malformed {
    const char* what;
    const char* method;
    std::string path;
    std::string contentType;
    std::string body;
};

// Puts player and submission between quotes but pastes name and score in as raw JSON text. A
// caller therefore passes "\"Eve\"" to get a string, and can pass 42, true or an object to get a
// value of the wrong type. Nothing is escaped, so an argument can also break the JSON itself.
std::string Body(const std::string& player, const std::string& name, const std::string& score,
                 const std::string& submission) {
    return "{\"player\":\"" + player + "\",\"name\":" + name + ",\"score\":" + score + ",\"submission\":\"" +
           submission + "\"}";
}

// A well-formed submission for the player the malformed ones name, so that any leak shows.
const std::string kPlayer = TestId(9);
// Shared by the refused bodies and by the accepted one at the end of the test, so the last request
// also carries a key that the refused ones had already named.
const std::string kKey = TestId(99);

// Without arguments this is a body the service accepts. A row replaces the name or the score to
// spoil just that part, so a refusal can be put down to it.
std::string Good(const std::string& name = "\"Eve\"", const std::string& score = "5") {
    return Body(kPlayer, name, score, kKey);
}

// Builds the rows by starting from an acceptable request and spoiling it in one respect: the JSON,
// a field, the content type, the query, the method or the path. A new row should do the same, or
// its 4xx no longer shows which rule refused it.
std::vector<Malformed> MalformedRequests() {
    // Hides the nlohmann::json type inside this function: here the name is the content type text.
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

// One service takes the whole table in turn, and the board is compared after each row, so a change
// shows up under the trace of the request that made it.
TEST(MalformedRequests, EachGetsA4xxWithAJsonErrorAndLeavesTheBoardAsItWas) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    // Two scores are on the board before the first bad request, so "unchanged" is compared with
    // real rows and not with an empty list.
    ASSERT_EQ(service.Submit(TestId(1), "Ann", 10, TestId(101))->status, 200);
    ASSERT_EQ(service.Submit(TestId(2), "Bob", 20, TestId(102))->status, 200);
    // Taken once, before the loop. Asking for 100 when two players exist returns the whole board,
    // so an added row would show as a difference in size.
    const auto top = service.Store().Top(100);
    const auto cases = MalformedRequests();
    // Keeps the test from passing on a table that was emptied or cut by mistake, since a loop over
    // no rows checks nothing.
    ASSERT_GE(cases.size(), 30u);
    for (const Malformed& request : cases) {
        SCOPED_TRACE(request.what);
        // Built by hand and sent with send(), so that one path serves all the methods in the table
        // and the headers are what the row asks for.
        httplib::Request raw;
        raw.method = request.method;
        raw.path = request.path;
        // The header is left out altogether for an empty value, which is what the "no content
        // type" row is about.
        if (!request.contentType.empty())
            raw.set_header("Content-Type", request.contentType);
        raw.body = request.body;
        auto result = service.Client().send(raw);
        // Asserted, not expected, because the lines below dereference the result, which holds no
        // response when the connection failed.
        ASSERT_TRUE(result) << "no answer";
        EXPECT_GE(result->status, 400);
        EXPECT_LT(result->status, 500);
        // With exceptions off, a body that is not JSON parses to a discarded value. is_object() is
        // then false and the next check fails with the body printed, where a throw would end the
        // whole table.
        const json error = json::parse(result->body, nullptr, /*allow_exceptions=*/false);
        EXPECT_TRUE(error.is_object() && error.contains("error")) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        const auto after = service.Store().Top(100);
        // Must stop the test on a mismatch: the loop below runs to top.size() and indexes `after`
        // with it, so a shorter list would be read past its end.
        ASSERT_EQ(after.size(), top.size());
        for (size_t i = 0; i < top.size(); ++i) {
            EXPECT_EQ(after[i].name, top[i].name);
            EXPECT_EQ(after[i].score, top[i].score);
        }
        // Asks for the player by id as well, so the check does not rest on what the top list
        // chooses to show.
        EXPECT_FALSE(service.Store().Find(kPlayer).has_value());
    }
    // The same body, well formed, is taken: the refusals above were for what was wrong.
    auto good = service.Client().Post("/v1/scores", Good(), "application/json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
}

// Drains the bucket with reads, then uses the same spent bucket to show that a write is refused
// and stores nothing, while the health path still answers.
TEST(RateLimit, AClientOverItsRateGets429WithRetryAfterAndHealthStaysOpen) {
    leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
    settings.requestsPerSecond = 2;  // bursts of 4
    LeaderboardServiceFixture service(StoreKind::Sqlite, settings);
    ASSERT_EQ(service.Problem(), "");
    int accepted = 0;
    // Keeps the first 429 after the loop has ended, for the checks of its header and body.
    std::optional<httplib::Response> refused;
    // Ten requests are enough to run dry: four come from the burst, and the other six would need
    // three seconds of refill at two a second. The loop stops at the first refusal.
    for (int i = 0; i < 10 && !refused; ++i) {
        auto result = service.Client().Get("/v1/top");
        ASSERT_TRUE(result);
        if (result->status == 429)
            refused = *result;
        else
            ++accepted;
    }
    ASSERT_TRUE(refused.has_value()) << "the limit never answered";
    // Four is the expected count. Five allows for a token that comes back while the loop runs, one
    // every half second, and three leaves the same slack below.
    EXPECT_GE(accepted, 3);
    EXPECT_LE(accepted, 5);
    // The next token is at most half a second away, which is 1 in whole seconds. A 2 is accepted
    // as well.
    const std::string retryAfter = refused->get_header_value("Retry-After");
    EXPECT_TRUE(retryAfter == "1" || retryAfter == "2") << retryAfter;
    EXPECT_EQ(json::parse(refused->body)["error"], "too many requests");
    // A refused submission is not stored.
    auto submission = service.Submit(TestId(1), "Ann", 5, TestId(2));
    ASSERT_TRUE(submission);
    // Holds because the request follows the refusal at once. After a pause of about half a second
    // a token would be back and the submission would be taken, so no slow step belongs in between.
    EXPECT_EQ(submission->status, 429);
    EXPECT_FALSE(service.Store().Find(TestId(1)).has_value());
    auto health = service.Client().Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

// Passes its own times to the limiter, so nothing sleeps and the results are exact. The calls
// share one limiter and each depends on the tokens the earlier ones left, so their order matters.
TEST(RateLimit, TheBucketRefillsWithTime) {
    leaderboard::RateLimiter limiter(1);  // bursts of 2
    const auto start = leaderboard::RateLimiter::Clock::now();
    EXPECT_EQ(limiter.SecondsToWait("a", start), 0);
    EXPECT_EQ(limiter.SecondsToWait("a", start), 0);
    // The burst of two is spent at the same instant, so the third call is one whole token short:
    // one second at one a second.
    EXPECT_EQ(limiter.SecondsToWait("a", start), 1);
    EXPECT_EQ(limiter.SecondsToWait("b", start), 0) << "each address has its own bucket";
    // 1.1 seconds bring back 1.1 tokens. This call spends one, and the next, with 0.1 left, is 0.9
    // seconds short, which is rounded up to 1. It also shows that the refused call above cost
    // nothing: had it taken a token, this one would have to wait.
    EXPECT_EQ(limiter.SecondsToWait("a", start + std::chrono::milliseconds(1100)), 0);
    EXPECT_EQ(limiter.SecondsToWait("a", start + std::chrono::milliseconds(1100)), 1);
    EXPECT_EQ(leaderboard::RateLimiter(0).SecondsToWait("a", start), 0) << "0 turns the limit off";
}

// Behind a load balancer every request connects from the balancer. With --trusted-proxy the
// client is the rightmost X-Forwarded-For entry that is no trusted proxy, each with a bucket of
// its own; without it, or from a peer that is not trusted, the header changes nothing. Each case
// spends the bucket of request A (two requests at one a second), then sends B: a 429 says that B
// was counted as the same client.
TEST(RateLimit, BehindTrustedProxiesEachForwardedClientHasItsOwnBucket) {
    using Lines = std::vector<std::string>;  // X-Forwarded-For header lines, in order
    const struct {
        const char* what;
        // Values as --trusted-proxy takes them, addresses or ranges. An empty list stands for a
        // service started without the flag.
        std::vector<std::string> trusted;
        // One element is one header line, and a line can hold several entries. {} sends no header
        // at all, while {""} sends one with an empty value; both are tried.
        Lines a;
        Lines b;
        bool sameClient;
    } cases[] = {
        {"no flag: the header is ignored", {}, {"203.0.113.1"}, {"203.0.113.2"}, true},
        {"a trusted proxy: one bucket each", {"127.0.0.1"}, {"203.0.113.1"}, {"203.0.113.2"}, false},
        {"a trusted proxy: one client is one bucket", {"127.0.0.1"}, {"203.0.113.1"}, {"203.0.113.1"}, true},
        {"a trusted range", {"127.0.0.0/8"}, {"203.0.113.1"}, {"203.0.113.2"}, false},
        {"a trusted IPv6 form of the peer", {"::ffff:127.0.0.1"}, {"203.0.113.1"}, {"203.0.113.2"}, false},
        {"an untrusted peer's forged header", {"127.0.0.2", "10.0.0.0/8"}, {"203.0.113.1"}, {"203.0.113.2"}, true},
        {"entries left of the client are forged",
         {"127.0.0.1"},
         {"198.51.100.1, 203.0.113.1"},
         {"198.51.100.2,203.0.113.1"},
         true},
        {"a chain of trusted proxies is walked",
         {"127.0.0.1", "10.0.0.0/8"},
         {"203.0.113.1, 10.0.0.5"},
         {"203.0.113.2, 10.1.2.3"},
         false},
        {"forged entries left of a chain",
         {"127.0.0.1", "10.0.0.0/8"},
         {"10.9.9.9, 203.0.113.1, 10.0.0.5"},
         {"198.51.100.7, 203.0.113.1, 10.0.0.5"},
         true},
        {"header lines join into one list", {"127.0.0.1"}, {"198.51.100.1", "203.0.113.1"}, {"203.0.113.1"}, true},
        {"an IPv6 client, however written", {"127.0.0.1"}, {"2001:db8::1"}, {"2001:DB8:0:0::1"}, true},
        {"two IPv6 clients", {"127.0.0.1"}, {"2001:db8::1"}, {"2001:db8::2"}, false},
        {"every entry a trusted proxy: the farthest",
         {"127.0.0.1", "10.0.0.0/8"},
         {"10.0.0.1, 10.0.0.2"},
         {"10.0.0.3, 10.0.0.2"},
         false},
        {"malformed: the proxy's own bucket", {"127.0.0.1"}, {"not an address"}, {}, true},
        {"malformed and a client", {"127.0.0.1"}, {"not an address"}, {"203.0.113.2"}, false},
        {"empty: the proxy's own bucket", {"127.0.0.1"}, {""}, {}, true},
        {"an address with a port is malformed", {"127.0.0.1"}, {"203.0.113.1:4711"}, {}, true},
        {"malformed right of the client", {"127.0.0.1"}, {"203.0.113.1, bogus"}, {"203.0.113.2, bogus"}, true},
        {"malformed left of the client is never read", {"127.0.0.1"}, {"bogus, 203.0.113.1"}, {"203.0.113.2"}, false},
    };
    // Each case gets a service of its own, so its buckets start full and nothing spent in one row
    // reaches the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
        settings.requestsPerSecond = 1;  // bursts of 2
        // The list is filled before the fixture is built from the settings. Add answers an empty
        // text when it took the entry and the problem otherwise, so a mistyped row fails here and
        // not as a puzzling status later.
        for (const std::string& proxy : c.trusted)
            ASSERT_EQ(settings.trustedProxies.Add(proxy), "") << proxy;
        LeaderboardServiceFixture service(StoreKind::Sqlite, settings);
        ASSERT_EQ(service.Problem(), "");
        // Answers the status, or 0 when no response came, which equals neither 200 nor 429 and so
        // fails whichever check it meets. The headers are a multimap, so the same name can be
        // added once per line and the lines keep their order.
        const auto get = [&](const Lines& lines) {
            httplib::Headers headers;
            for (const std::string& line : lines)
                headers.emplace("X-Forwarded-For", line);
            auto result = service.Client().Get("/v1/top", headers);
            return result ? result->status : 0;
        };
        ASSERT_EQ(get(c.a), 200);
        ASSERT_EQ(get(c.a), 200);
        // Proves that the bucket is empty before B is sent. The requests must follow each other
        // within about a second, or a token comes back and B passes even as the same client.
        ASSERT_EQ(get(c.a), 429) << "A's bucket is spent";
        EXPECT_EQ(get(c.b), c.sameClient ? 429 : 200);
    }
}

TEST(RateLimit, TrustedProxiesAreAddressesOrRanges) {
    for (const char* good : {"10.0.0.7", "10.0.0.0/8", "0.0.0.0/0", "192.168.1.0/24", "::1", "fd00::/8",
                             "2001:db8::/32", "::ffff:10.0.0.0/104", "::/0", "127.0.0.1/32"}) {
        leaderboard::TrustedProxies proxies;
        EXPECT_EQ(proxies.Add(good), "") << good;
    }
    for (const char* bad :
         {"", "localhost", "10.0.0", "10.0.0.256", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/8x",
          "10.0.0.1/8", "fd00::/129", "fe80::1%eth0", "1.2.3.4:80", "[::1]", "10.0.0.0 /8"}) {
        leaderboard::TrustedProxies proxies;
        EXPECT_NE(proxies.Add(bad), "") << bad;
        // Since each text gets a fresh list, an empty one here means that the refused entry left
        // nothing behind.
        EXPECT_TRUE(proxies.Empty()) << bad;
    }
}

// 105 players submit, five more than the page may show, and the one with the hostile name leads,
// so that the escaping is checked in a row that is certain to be on the page.
TEST(BoardPage, ShowsTheTopHundredWithNamesEscaped) {
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    // Holds the five characters that need escaping in HTML: < > ' & and the double quote. At 29
    // characters it stays below the 33 that the service refuses as too long.
    const std::string hostile = "<script>alert('x')</script>&\"";
    ASSERT_EQ(service.Submit(TestId(1), hostile, 50, TestId(100))->status, 200);
    // i % 40 is at most 39, so none of these 104 players gets past the 50 above. The keys run from
    // 102 to 205 and do not meet the first one, 100.
    for (int i = 2; i <= 105; ++i)
        ASSERT_EQ(service.Submit(TestId(i), "Player " + std::to_string(i), i % 40, TestId(100 + i))->status, 200);
    auto page = service.Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& html = page->body;
    // Searches the whole page, so this also requires that the page has no script element of its
    // own.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    size_t rows = 0;
    // Counts the rank cells, one to a row; at + 1 moves the search past the match just found.
    for (size_t at = html.find("<td class=\"rank\">"); at != std::string::npos;
         at = html.find("<td class=\"rank\">", at + 1))
        ++rows;
    EXPECT_EQ(rows, 100u);
    // Rank and name cell are matched as one string, so this ties the hostile name to first place
    // and fixes that no markup comes between the two cells.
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
