// The outbox file with a damaged page: the results whose rows still read back are queued again,
// under their own submission keys, in a fresh file; the damaged one is moved aside; new results
// are queued again; and what the service had already counted is not counted twice.
#include "engine/core/Log.h"
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/LeaderboardOutbox.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"
#include "support/LeaderboardServiceFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::LeaderboardEntry;
using engine::LeaderboardOutbox;
using testing_support::LeaderboardServiceFixture;
using testing_support::StoreKind;
using testing_support::TempDir;
using testing_support::TestId;

constexpr int kResults = 120;
constexpr long kPageBytes = 4096;  // SQLite's default page size, which the outbox keeps

// About twenty results fit a page, so the results fill six pages.
std::string NameOf(int result) {
    return fmt::format("Result-{:04d}-", result) + std::string(150, 'x');
}

const std::vector<LeaderboardEntry> kBoard = {{"Bob", 900}, {"Ann", 500, true}, {"Cy", 100}};

// A sound outbox of kResults waiting results and a board, all in the one file; what waits in it.
std::vector<LeaderboardOutbox::Pending> MakeOutbox(const fs::path& file) {
    std::vector<LeaderboardOutbox::Pending> pending;
    {
        LeaderboardOutbox outbox(file);
        for (int i = 0; i < kResults; ++i)
            outbox.Add({NameOf(i), i});
        outbox.SaveBoard(kBoard);
        pending = outbox.PendingResults();
    }
    EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "closing folds the log into the file";
    return pending;
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The page (from 0) whose bytes hold `text`.
long PageHolding(const fs::path& file, const std::string& text) {
    const size_t at = FileBytes(file).find(text);
    return at == std::string::npos ? -1 : static_cast<long>(at) / kPageBytes;
}

void OverwritePage(const fs::path& file, long page) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(page * kPageBytes);
    const std::string garbage(kPageBytes, '\x5a');
    out.write(garbage.data(), kPageBytes);
}

// The databases moved aside (their side files go with them).
std::vector<fs::path> MovedAside(const std::string& folder) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(folder))
        if (const std::string name = entry.path().filename().string();
            name.find(".bad-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            moved.push_back(entry.path());
    return moved;
}

std::string IntegrityOf(const fs::path& file) {
    sqlite3* database = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(database);
    return verdict;
}

struct Waiting {
    std::string submission;
    std::string name;
    int score;
    bool operator==(const Waiting&) const = default;
};

void PrintTo(const Waiting& result, std::ostream* out) {
    *out << result.submission << " " << result.name.substr(0, 12) << " " << result.score;
}

std::vector<Waiting> WaitingIn(const std::vector<LeaderboardOutbox::Pending>& pending) {
    std::vector<Waiting> waiting;
    for (const LeaderboardOutbox::Pending& result : pending)
        waiting.push_back({result.submission, result.entry.playerName, result.entry.score});
    return waiting;
}

// The results of `before` whose rows are not on `page` of `file`, in order.
std::vector<Waiting> OffThePage(const std::vector<Waiting>& before, const fs::path& file, long page) {
    const std::string bytes = FileBytes(file).substr(static_cast<size_t>(page * kPageBytes), kPageBytes);
    std::vector<Waiting> kept;
    for (const Waiting& result : before)
        if (bytes.find(result.name.substr(0, 12)) == std::string::npos)
            kept.push_back(result);
    return kept;
}

TEST(LeaderboardOutbox, ADamagedPageCostsOnlyTheResultsOnItAndNewResultsAreQueuedAgain) {
    const struct {
        const char* what;
        int resultOnPage;  // the page damaged is the one holding this result; -1: the header page
        bool damaged;
    } cases[] = {
        {"a sound file", 60, false},
        {"a page in the middle", 60, true},
        {"the first page of results", 0, true},
        {"the last page, where new rows go", kResults - 1, true},
        {"the header page: nothing reads", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path() + "/leaderboard-outbox.db";
        const std::vector<Waiting> before = WaitingIn(MakeOutbox(file));
        ASSERT_EQ(before.size(), static_cast<size_t>(kResults));
        const long page = c.resultOnPage < 0 ? 0 : PageHolding(file, NameOf(c.resultOnPage).substr(0, 12));
        ASSERT_GT(page, c.resultOnPage < 0 ? -1 : 0);
        std::vector<Waiting> expected = before;
        if (c.damaged) {
            expected = c.resultOnPage < 0 ? std::vector<Waiting>{} : OffThePage(before, file, page);
            ASSERT_LT(expected.size(), before.size());
            if (c.resultOnPage >= 0) {
                ASSERT_GT(expected.size(), before.size() / 2) << "one page holds a few results only";
            }
            OverwritePage(file, page);
        }

        engine::LogCapture log;
        {
            LeaderboardOutbox outbox(file);
            EXPECT_EQ(WaitingIn(outbox.PendingResults()), expected);
            EXPECT_EQ(outbox.LoadBoard(), c.resultOnPage < 0 ? std::vector<LeaderboardEntry>{} : kBoard);
            outbox.Add({"After", 7777});
            ASSERT_FALSE(outbox.PendingResults().empty());
            EXPECT_EQ(outbox.PendingResults().back().entry, (LeaderboardEntry{"After", 7777, true}));
        }
        EXPECT_EQ(log.CountErrors(), c.damaged ? 1 : 0);
        if (c.damaged) {
            EXPECT_TRUE(log.Contains(file.string() + " is unusable")) << "one line names the file";
        }
        EXPECT_EQ(MovedAside(dir.path()).size(), c.damaged ? 1u : 0u);
        // The fresh file is sound and keeps what was queued in it across a reopen.
        EXPECT_EQ(IntegrityOf(file), "ok");
        LeaderboardOutbox reopened(file);
        EXPECT_EQ(reopened.PendingResults().size(), expected.size() + 1);
    }
}

// Some of the results kept had already been counted by the service (the game was killed between
// the acknowledgement and the removal): they go again under their own keys and are counted once.
TEST(LeaderboardOutbox, ResultsKeptFromADamagedFileReachTheServiceOnceEach) {
    TempDir dir;
    const fs::path file = dir.path() + "/leaderboard-outbox.db";
    const std::vector<Waiting> before = WaitingIn(MakeOutbox(file));
    const long page = PageHolding(file, NameOf(60).substr(0, 12));
    const std::vector<Waiting> kept = OffThePage(before, file, page);
    OverwritePage(file, page);

    LeaderboardServiceFixture service(StoreKind::Sqlite);
    ASSERT_EQ(service.Problem(), "");
    const std::string player = TestId(0xabc);
    for (int i = 0; i < 5; ++i)  // as the game sends it: the name cut to the service's 32
        ASSERT_EQ(service.Submit(player, kept[i].name.substr(0, 32), kept[i].score, kept[i].submission)->status, 200);

    engine::OnlineLeaderboardBackend::Settings settings;
    settings.player = player;
    settings.outboxFile = file;
    settings.firstRetry = std::chrono::milliseconds(20);
    settings.longestRetry = std::chrono::milliseconds(100);
    engine::OnlineLeaderboardBackend backend(settings,
                                             std::make_unique<engine::HttpLeaderboardTransport>(service.Url()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (backend.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(backend.PendingCount(), 0u);

    std::multiset<int> expected;
    for (const Waiting& result : kept)
        expected.insert(result.score);
    const std::vector<int> received = service.ReceivedScores();
    EXPECT_EQ(std::multiset<int>(received.begin(), received.end()), expected);
}

}  // namespace
