// The leaderboard client: sorted entries, scores kept across a restart, a bad file tolerated.
#include "engine/core/Log.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/sdk/LocalLeaderboardBackend.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LeaderboardEntry;
using testing_support::EngineFixture;
using testing_support::TempDir;

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files a bad `file` was moved to (its side files not counted).
std::vector<std::filesystem::path> FilesAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> aside;
    const std::string prefix = file.filename().string() + ".bad-";
    for (const auto& item : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside.push_back(item.path());
    }
    return aside;
}

engine::LeaderboardClient& MakeClient(const std::filesystem::path& file) {
    auto& client = engine::GameObject::Create("Leaderboard").AddComponent<engine::LeaderboardClient>();
    client.SetBackend(std::make_unique<engine::LocalLeaderboardBackend>(file));
    return client;
}

TEST(LeaderboardClient, EntriesComeHighestFirstAndTiesKeepArrivalOrder) {
    TempDir dir;
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {});
    auto& client = MakeClient(std::filesystem::path(dir.path()) / "leaderboard.db");
    EXPECT_TRUE(client.GetEntries().empty());
    client.AddScore("Ann", 3);
    client.AddScore("Бо", 9);
    client.AddScore("Cy", 3);
    client.AddScore("Di", -2);
    EXPECT_EQ(client.GetEntries(), (std::vector<LeaderboardEntry>{{"Бо", 9}, {"Ann", 3}, {"Cy", 3}, {"Di", -2}}));
}

TEST(LeaderboardClient, ScoresSurviveARestartAndNamesAreStoredAsGiven) {
    TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "leaderboard.db";
    const std::string trickyName = "x'); DROP TABLE entries; --";
    {
        EngineFixture engine;
        engine.Load("Arena", [](engine::Scene&) {});
        MakeClient(file).AddScore(trickyName, 1);
    }
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {});
    auto& client = MakeClient(file);
    client.AddScore("Later", 5);
    EXPECT_EQ(client.GetEntries(), (std::vector<LeaderboardEntry>{{"Later", 5}, {trickyName, 1}}));
}

TEST(LeaderboardClient, UnreadableFileLogsOnceAndKeepsScoresForTheRun) {
    TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "leaderboard.db";
    std::ofstream(file) << "this is not a database, only some text that is long enough to be read";
    EngineFixture engine;
    engine.Load("Arena", [](engine::Scene&) {});
    engine::LogCapture log;
    auto& client = MakeClient(file);
    client.AddScore("Ann", 2);
    EXPECT_EQ(client.GetEntries(), (std::vector<LeaderboardEntry>{{"Ann", 2}}));
    EXPECT_EQ(log.CountErrors(), 1);
}

// Files of the board's place that SQLite opens but the board cannot use: a damaged one (a row
// that runs off its page: reads stop half way, and a score written there may never read back),
// and one whose entries table has other columns. Each is moved aside as it was, for a rescue,
// with one error line; a fresh board takes its place, so the scores of this run are there in
// the next one too.
TEST(LeaderboardClient, AFileItCannotUseIsMovedAsideWholeAndAFreshBoardKeepsTheNextScores) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"damaged",
         [](const std::filesystem::path& file) {
             {
                 engine::LocalLeaderboardBackend backend(file);
                 backend.Submit({"Ann", 2});
                 backend.Submit({"Bo", 7});
             }
             // The first cell pointer of the table's page (page 2, after its 8-byte header) now
             // points past the page's end.
             std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
             damage.seekp(4096 + 8);
             damage.write("\x0f\xfa", 2);
         }},
        {"another table of entries",
         [](const std::filesystem::path& file) {
             sqlite3* database = nullptr;
             sqlite3_open(file.string().c_str(), &database);
             sqlite3_exec(database,
                          "CREATE TABLE entries (who TEXT, points INTEGER); INSERT INTO entries VALUES ('x', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(database);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = std::filesystem::path(dir.path()) / "leaderboard.db";
        c.make(file);
        const std::string original = ReadBytes(file);
        {
            engine::LogCapture log;
            engine::LocalLeaderboardBackend backend(file);
            backend.Submit({"Cy", 3});
            EXPECT_EQ(backend.LoadEntries(), (std::vector<LeaderboardEntry>{{"Cy", 3}}));
            EXPECT_EQ(log.CountErrors(), 1);
            EXPECT_TRUE(log.Contains("is not usable")) << "not found unusable";
        }
        const std::vector<std::filesystem::path> aside = FilesAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside.front()) == original) << "the bad file was changed";
        engine::LogCapture log;
        engine::LocalLeaderboardBackend nextRun(file);
        EXPECT_EQ(nextRun.LoadEntries(), (std::vector<LeaderboardEntry>{{"Cy", 3}}));
        EXPECT_EQ(log.CountErrors(), 0);
    }
}

// A damaged page costs the scores on it, not the board: the rows before it come over into the
// fresh file, in their order.
TEST(LeaderboardClient, TheScoresOfABadFileThatStillReadComeOverToTheFreshBoard) {
    TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "leaderboard.db";
    std::vector<LeaderboardEntry> written;
    {
        engine::LocalLeaderboardBackend backend(file);
        for (int i = 0; i < 300; ++i) {
            written.push_back({"Player with a long name, number " + std::to_string(i), i});
            backend.Submit(written.back());
        }
    }
    {
        // Folds the log into the file, so that the rows live on its pages.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &database), SQLITE_OK);
        sqlite3_exec(database, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr,
                     nullptr);
        sqlite3_close(database);
    }
    // The newest rows sit on the file's last page; its first cell pointer now points past its end.
    const auto pages = static_cast<std::streamoff>(std::filesystem::file_size(file) / 4096);
    ASSERT_GT(pages, 3);
    {
        std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
        damage.seekp((pages - 1) * 4096 + 8);
        damage.write("\x0f\xfa", 2);
    }
    engine::LogCapture log;
    engine::LocalLeaderboardBackend backend(file);
    const std::vector<LeaderboardEntry> kept = backend.LoadEntries();
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), written.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), written.begin())) << "not the oldest rows, in order";
    EXPECT_EQ(FilesAside(file).size(), 1u);
}

// A file that opens but will not take a score (here another connection holds its write lock;
// a damaged page does the same): the score is kept for the run, so the board still shows it.
TEST(LeaderboardClient, AScoreTheFileWillNotTakeStillShowsForTheRun) {
    TempDir dir;
    const auto file = std::filesystem::path(dir.path()) / "leaderboard.db";
    engine::LocalLeaderboardBackend backend(file);
    backend.Submit({"Ann", 2});
    backend.Flush();
    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    backend.Submit({"Bo", 7});
    EXPECT_EQ(backend.LoadEntries(), (std::vector<LeaderboardEntry>{{"Ann", 2}, {"Bo", 7}}));
    EXPECT_EQ(log.CountErrors(), 1);
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
}

}  // namespace

namespace {

// A backend that counts its loads, so a test sees when the client fetched.
class CountingBackend : public engine::LeaderboardBackend {
public:
    explicit CountingBackend(int& loads) : loads(loads) {}
    std::vector<LeaderboardEntry> LoadEntries() override {
        ++loads;
        return {{"Early", 4}};
    }
    void Submit(const LeaderboardEntry&) override {}

private:
    int& loads;
};

TEST(LeaderboardClient, FetchesItsEntriesWhenTheSceneStartsAndOnlyOnce) {
    int loads = 0;
    EngineFixture engine;
    engine::Ref<engine::LeaderboardClient> client;
    engine.Load("Arena", [&](engine::Scene&) {
        client = &engine::GameObject::Create("Leaderboard").AddComponent<engine::LeaderboardClient>();
        client->SetBackend(std::make_unique<CountingBackend>(loads));
    });
    EXPECT_EQ(loads, 1) << "before anything asks, the entries are on their way at the scene's start";
    engine.Step(3);
    EXPECT_EQ(client->GetEntries(), (std::vector<LeaderboardEntry>{{"Early", 4}}));
    client->AddScore("Late", 9);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(client->GetEntries().front().playerName, "Late");
}

}  // namespace
