// The online leaderboard client against the real service: results wait in the outbox while the
// service is down and arrive once when it is back; a kill of the game while it sends loses and
// doubles nothing; offline, the last fetched board shows, with the player's own row marked.
#include "e2e/E2eProcess.h"
#include "engine/core/Log.h"
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"
#include "support/EngineFixture.h"
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>

namespace {

using engine::LeaderboardEntry;
using engine::OnlineLeaderboardBackend;
using testing_support::FreeLoopbackPort;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TempDir;
using testing_support::TestId;

const std::string kPlayer = TestId(0xabc);

OnlineLeaderboardBackend::Settings QuickSettings(const TempDir& dir) {
    OnlineLeaderboardBackend::Settings settings;
    settings.player = kPlayer;
    settings.outboxFile = dir.path() + "/leaderboard-outbox.db";
    settings.firstFetchWait = std::chrono::milliseconds(1500);
    settings.firstRetry = std::chrono::milliseconds(20);
    settings.longestRetry = std::chrono::milliseconds(100);
    return settings;
}

std::unique_ptr<OnlineLeaderboardBackend> Backend(const TempDir& dir, int port) {
    return std::make_unique<OnlineLeaderboardBackend>(
        QuickSettings(dir),
        std::make_unique<engine::HttpLeaderboardTransport>("http://127.0.0.1:" + std::to_string(port)));
}

leaderboard::ServerSettings OnPort(int port) {
    leaderboard::ServerSettings settings = LeaderboardServiceFixture::Unlimited();
    settings.port = port;
    return settings;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(OnlineLeaderboard, ThreeResultsMadeWhileTheServiceIsDownEachArriveOnceWhenItIsBack) {
    TempDir dir;
    const int port = FreeLoopbackPort();
    auto backend = Backend(dir, port);
    EXPECT_TRUE(backend->LoadEntries().empty()) << "nothing fetched yet, nothing cached";
    for (int score : {5, 9, 7})
        backend->Submit({"Ann", score});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several tries go unanswered
    EXPECT_EQ(backend->PendingCount(), 3u);

    LeaderboardServiceFixture service(StoreKind::Sqlite, OnPort(port));
    ASSERT_EQ(service.Problem(), "");
    ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; })) << "the outbox was never emptied";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time for a wrongful resend
    EXPECT_EQ(service.ReceivedScores(), (std::vector<int>{5, 9, 7}));
    const auto standing = service.Store().Find(kPlayer);
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->score, 9);
}

TEST(OnlineLeaderboard, AKillOfTheGameWhileSendingLosesAndDoublesNothing) {
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    const std::string outbox = dir.path() + "/outbox.db";
    const std::string sender = std::string(WHIRLWIND_TOOLS_DIR) + "/leaderboard_sender";
    std::mt19937 random(7);
    int nextScore = 1;
    int queuedBeforeKills = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string log = dir.path() + "/sender" + std::to_string(round) + ".log";
        const size_t receivedBefore = service.ReceivedScores().size();
        e2e::Process game({sender, service.Url(), outbox, kPlayer, std::to_string(nextScore), "40"}, {}, log);
        ASSERT_TRUE(game.Started());
        // Killed once results are on their way: some acknowledged, more still queued.
        ASSERT_TRUE(WaitFor([&] { return service.ReceivedScores().size() > receivedBefore; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30)(random)));
        game.Signal(SIGKILL);
        game.Wait(std::chrono::seconds(5));
        std::ifstream in(log);
        const std::string output(std::istreambuf_iterator<char>(in), {});
        int queued = 0;
        for (size_t at = output.find("queued "); at != std::string::npos; at = output.find("queued ", at + 1))
            ++queued;
        queuedBeforeKills += queued;
        nextScore += 40;
    }
    // The next start of the game sends what the kills left.
    const std::string log = dir.path() + "/drain.log";
    e2e::Process game({sender, service.Url(), outbox, kPlayer, "0", "0"}, {}, log);
    ASSERT_EQ(game.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    std::ifstream in(log);
    const std::string output(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(output.find("pending 0"), std::string::npos) << "the kills left nothing to send:\n" << output;

    const std::vector<int> received = service.ReceivedScores();
    std::set<int> distinct(received.begin(), received.end());
    EXPECT_EQ(distinct.size(), received.size()) << "a result arrived twice";
    // Every result that was queued arrived (a kill may also fall after a result's queueing and
    // before its line was printed: that one arrives too).
    EXPECT_GE(static_cast<int>(received.size()), queuedBeforeKills);
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(distinct.count(1 + 40 * round)) << "the first result of round " << round << " was lost";
}

TEST(OnlineLeaderboard, OfflineTheLastFetchedBoardShowsWithTheOwnRowAndResultsOnTheirWay) {
    TempDir dir;
    const int port = FreeLoopbackPort();
    {
        LeaderboardServiceFixture service(StoreKind::Sqlite, OnPort(port));
        ASSERT_EQ(service.Problem(), "");
        service.Submit(TestId(1), "Bob", 30, TestId(101));
        service.Submit(TestId(2), "Cy", 10, TestId(102));
        auto backend = Backend(dir, port);
        backend->LoadEntries();
        backend->Submit({"Ann", 20});
        ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
        // The board after the delivery, with the player's own row marked.
        std::optional<std::vector<LeaderboardEntry>> update;
        ASSERT_TRUE(WaitFor([&] { return (update = backend->TakeUpdate()).has_value() && update->size() == 3; }));
        EXPECT_EQ(*update, (std::vector<LeaderboardEntry>{{"Bob", 30}, {"Ann", 20, true}, {"Cy", 10}}));
    }
    // The service is gone: the next scene shows the board last fetched, and a new result made
    // offline joins it as the player's best.
    auto offline = Backend(dir, port);
    offline->Submit({"Ann", 40});
    EXPECT_EQ(offline->LoadEntries(), (std::vector<LeaderboardEntry>{{"Ann", 40, true}, {"Bob", 30}, {"Cy", 10}}));
    EXPECT_EQ(offline->PendingCount(), 1u);
}

TEST(OnlineLeaderboard, AResultTheServiceRefusesIsDroppedNotRetriedForEver) {
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    auto backend = Backend(dir, service.Port());
    backend->LoadEntries();
    backend->Submit({"Ann", -3});  // no score below zero is taken
    backend->Submit({"Ann", 4});
    ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
    EXPECT_EQ(service.ReceivedScores(), (std::vector<int>{4}));
}

TEST(OnlineLeaderboard, NamesAreMadeFitForTheBoardBeforeTheyAreQueued) {
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    auto backend = Backend(dir, service.Port());
    backend->LoadEntries();
    backend->Submit({"Ann\nX\t" + std::string(40, 'z'), 4});
    ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
    const auto standing = service.Store().Find(kPlayer);
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->name, "AnnX" + std::string(28, 'z'));
    backend->Submit({"", 5});
    ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
    EXPECT_EQ(service.Store().Find(kPlayer)->name, "Player");
}

// Names a damaged or hand-edited settings file can hold. Each must reach the board fitted, not
// be refused by the service, and never stop the delivery (bytes that are not UTF-8 do not even
// encode as JSON).
TEST(OnlineLeaderboard, NamesTheServiceWouldRefuseAreFittedNotDropped) {
    const std::string replacement = "\xEF\xBF\xBD";
    std::string garbage;  // what 40 bytes that are no UTF-8 become: 32 replacement characters
    for (int i = 0; i < 32; ++i)
        garbage += replacement;
    const struct {
        std::string given;
        std::string stored;
    } cases[] = {
        {"Ni\xEE"
         "a",
         "Ni" + replacement + "a"},                  // a lead byte without its continuation
        {"\x80Zo", replacement + "Zo"},              // a stray continuation byte
        {"A\xC0\xAF", "A" + replacement},            // an overlong '/'
        {"B\xED\xA0\x80", "B" + replacement},        // a surrogate
        {"Ann\xE2\x82", "Ann" + replacement},        // cut inside a character
        {"C1\xC2\x85x", "C1x"},                      // NEL, a C1 control
        {"Li\xE2\x80\xA8ne\xE2\x80\xA9s", "Lines"},  // line and paragraph separators
        {"\xC2\x9F", "Player"},                      // nothing left
        {std::string(31, 'z') + "\xD0\x96\xD0\x96", std::string(31, 'z') + "\xD0\x96"},  // 32 code points
        {std::string(40, '\xFF'), garbage},
    };
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    auto backend = Backend(dir, service.Port());
    backend->LoadEntries();
    int score = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        backend->Submit({c.given, ++score});
        ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
        const auto standing = service.Store().Find(kPlayer);
        ASSERT_TRUE(standing.has_value());
        EXPECT_EQ(standing->score, score);
        EXPECT_EQ(standing->name, c.stored);
    }
}

// Results in the outbox that an outbox edited by hand (or queued by an older game) can hold: a
// name that is not UTF-8 is delivered fitted; a key that is not even UTF-8 is refused by the
// service and dropped, and the results after it still arrive.
TEST(OnlineLeaderboard, DamagedResultsInTheOutboxNeitherStopTheDeliveryNorReachTheBoardUnfitted) {
    TempDir dir;
    const std::string outboxFile = QuickSettings(dir).outboxFile.string();
    { engine::LeaderboardOutbox outbox(outboxFile); }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(outboxFile.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database,
                           "INSERT INTO outbox (submission, name, score) VALUES "
                           "('00000000000000000000000000000007', CAST(X'4D69FF72' AS TEXT), 9), "
                           "(CAST(X'3030FF30' AS TEXT), 'Mir', 50), "
                           "('00000000000000000000000000000008', 'Mira', 12)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(database);
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    auto backend = Backend(dir, service.Port());
    backend->LoadEntries();
    ASSERT_TRUE(WaitFor([&] { return backend->PendingCount() == 0; }));
    const auto standing = service.Store().Find(kPlayer);
    ASSERT_TRUE(standing.has_value());
    EXPECT_EQ(standing->name, "Mira");
    EXPECT_EQ(standing->score, 12);
    EXPECT_EQ(service.ReceivedScores(), (std::vector<int>{9, 12}));
}

// A service that takes everything, counting the results sent to it.
class AcceptingService : public engine::LeaderboardTransport {
public:
    explicit AcceptingService(int& posts) : posts(posts) {}
    engine::LeaderboardAnswer Get(const std::string& path) override {
        if (path.starts_with("/v1/top"))
            return {200, R"({"entries": []})"};
        return {404, R"({"error": "no such player"})"};
    }
    engine::LeaderboardAnswer PostJson(const std::string&, const std::string&) override {
        ++posts;
        return {200, R"({"rank": 1})"};
    }

private:
    int& posts;
};

// An acknowledged result that cannot be taken out of the outbox (here another connection holds
// its write lock; a damaged file does the same) is sent again after the wait of a failed send,
// not at once in a loop that would hammer the service for as long as the game runs.
TEST(OnlineLeaderboard, AResultTheOutboxCannotDropWaitsBeforeItIsSentAgain) {
    TempDir dir;
    const OnlineLeaderboardBackend::Settings settings = QuickSettings(dir);
    int posts = 0;
    OnlineLeaderboardBackend backend(settings, std::make_unique<AcceptingService>(posts),
                                     OnlineLeaderboardBackend::Threading::Polled);
    backend.Submit({"Ann", 7});
    const auto now = OnlineLeaderboardBackend::Clock::now();
    backend.Step(now);  // the board
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(settings.outboxFile.string().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    const auto next = backend.Step(now);  // the result: acknowledged, but it stays
    EXPECT_EQ(posts, 1);
    EXPECT_GE(next, now + settings.firstRetry);
    backend.Step(now);
    EXPECT_EQ(posts, 1) << "sent again without waiting";
    EXPECT_TRUE(log.Contains("cannot remove a sent result"));
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
    // Once the outbox can be written again, the resend (after a fetch of the board) removes it.
    backend.Step(next);
    backend.Step(next);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(backend.PendingCount(), 0u);
}

TEST(OnlineLeaderboard, TheClientKeepsOneOwnRowWithThePlayersBest) {
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    service.Submit(TestId(1), "Bob", 6, TestId(101));
    testing_support::EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {});
    auto& client = engine::GameObject::Create("Leaderboard").AddComponent<engine::LeaderboardClient>();
    client.SetBackend(Backend(dir, service.Port()));
    client.AddScore("Ann", 5);
    client.AddScore("Annie", 3);
    EXPECT_EQ(client.GetEntries(), (std::vector<LeaderboardEntry>{{"Bob", 6}, {"Annie", 5, true}}));
    client.AddScore("Annie", 8);
    EXPECT_EQ(client.GetEntries(), (std::vector<LeaderboardEntry>{{"Annie", 8, true}, {"Bob", 6}}));
}

TEST(OnlineLeaderboard, PolledModeDeliversFromTheFrameWithoutAThread) {
    TempDir dir;
    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    OnlineLeaderboardBackend backend(QuickSettings(dir),
                                     std::make_unique<engine::HttpLeaderboardTransport>(service.Url()),
                                     OnlineLeaderboardBackend::Threading::Polled);
    EXPECT_TRUE(backend.LoadEntries().empty());
    backend.Submit({"Ann", 12});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.PendingCount(), 1u) << "nothing is sent until the owner polls";
    for (int frame = 0; frame < 10 && backend.PendingCount() > 0; ++frame)
        backend.Poll();
    EXPECT_EQ(backend.PendingCount(), 0u);
    EXPECT_EQ(service.ReceivedScores(), (std::vector<int>{12}));
}

// Something else answering at the service's address: a board of `rows` rows, sent with a
// Content-Length or in chunks, and no player found. `firstScore`, when given, is the first row's.
class RogueService {
public:
    RogueService(int rows, bool chunked, const nlohmann::json& firstScore = nullptr) {
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < rows; ++i)
            entries.push_back({{"rank", i + 1}, {"name", "Rogue" + std::to_string(i)}, {"score", 1000000 - i}});
        if (!firstScore.is_null() && rows > 0)
            entries[0]["score"] = firstScore;
        board = nlohmann::json{{"entries", entries}}.dump();
        server.Get("/v1/top", [this, chunked](const httplib::Request&, httplib::Response& response) {
            if (!chunked)
                return response.set_content(board, "application/json");
            response.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
                const size_t piece = std::min<size_t>(16384, board.size() - offset);
                sink.write(board.data() + offset, piece);
                if (offset + piece == board.size())
                    sink.done();
                return true;
            });
        });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
    }
    ~RogueService() {
        server.stop();
        serving.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    size_t BodySize() const { return board.size(); }

private:
    std::string board;
    httplib::Server server;
    std::thread serving;
    int port = -1;
};

// The client asks for the best 100 rows and keeps no more, however many an answer holds; an
// answer over the size cap is not read whole nor parsed: it is no answer, and the board last
// fetched stays.
TEST(OnlineLeaderboard, ABoardAnswerIsKeptToTheRowsAskedForAndRefusedOverTheSizeCap) {
    const struct {
        int rows;
        bool chunked;
        size_t shown;
    } cases[] = {
        {1000, false, 100},  // 1,000 rows, within the cap: the first 100 are kept
        {1000, true, 100},
        {20000, false, 0},  // over the cap: refused, by its length or as it arrives
        {20000, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.chunked ? " rows, chunked" : " rows"));
        RogueService rogue(c.rows, c.chunked);
        ASSERT_EQ(rogue.BodySize() > engine::HttpLeaderboardTransport::kMaxAnswerBytes, c.shown == 0);
        TempDir dir;
        engine::LogCapture log;
        OnlineLeaderboardBackend backend(QuickSettings(dir),
                                         std::make_unique<engine::HttpLeaderboardTransport>(rogue.Url()),
                                         OnlineLeaderboardBackend::Threading::Polled);
        const std::vector<LeaderboardEntry> shown = backend.LoadEntries();
        EXPECT_EQ(shown.size(), c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(shown.front(), (LeaderboardEntry{"Rogue0", 1000000}));
            EXPECT_EQ(shown.back(), (LeaderboardEntry{"Rogue99", 1000000 - 99}));
        } else {
            EXPECT_TRUE(log.Contains("is over 256 KiB"));
        }
        // What is kept for offline use is no larger either.
        OnlineLeaderboardBackend offline(QuickSettings(dir),
                                         std::make_unique<engine::HttpLeaderboardTransport>(
                                             "http://127.0.0.1:" + std::to_string(FreeLoopbackPort())),
                                         OnlineLeaderboardBackend::Threading::Polled);
        EXPECT_EQ(offline.LoadEntries().size(), c.shown);
    }
}

// A board whose scores do not fit the game's (a 32-bit integer) is no answer, rather than rows
// whose numbers come out wrapped round.
TEST(OnlineLeaderboard, ABoardWithAScoreOutOfTheGamesRangeIsRefused) {
    const struct {
        nlohmann::json score;
        bool shown;
    } cases[] = {
        {2147483647, true},
        {-2147483648LL, true},
        {2147483648LL, false},
        {-2147483649LL, false},
        {18446744073709551615ULL, false},
        {1.5, false},
        {"12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score.dump());
        RogueService rogue(3, false, c.score);
        TempDir dir;
        OnlineLeaderboardBackend backend(QuickSettings(dir),
                                         std::make_unique<engine::HttpLeaderboardTransport>(rogue.Url()),
                                         OnlineLeaderboardBackend::Threading::Polled);
        const std::vector<LeaderboardEntry> shown = backend.LoadEntries();
        ASSERT_EQ(shown.size(), c.shown ? 3u : 0u);
        if (c.shown) {
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const LeaderboardEntry& row) {
                return row.score == c.score.get<std::int64_t>();
            })) << "the score came out changed";
        }
    }
}

TEST(OnlineLeaderboard, OnlyPlainHttpServiceAddressesAreTaken) {
    for (const char* good : {"http://127.0.0.1:8080", "http://scores.example:80/", "http://localhost"})
        EXPECT_TRUE(engine::HttpLeaderboardTransport::IsUsableUrl(good)) << good;
    for (const char* bad : {"", "127.0.0.1:8080", "ftp://host", "http://", "http://host:8080/v1/top",
                            "http://user@host", "file:///etc/passwd", "http://host:port"})
        EXPECT_FALSE(engine::HttpLeaderboardTransport::IsUsableUrl(bad)) << bad;
}

}  // namespace
