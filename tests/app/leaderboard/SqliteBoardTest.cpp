// What only the embedded store does: its ranks come back from the file when it opens again, one
// store serves a file at a time, and submission keys are forgotten after a week (files made
// before that keep theirs for a week from the upgrade).
#include "app/leaderboard/SqliteBoardStore.h"
#include "support/LeaderboardServiceFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>

namespace {

using leaderboard::SubmitOutcome;
using testing_support::TestId;

// In seconds, 86400, the unit of the clock that the tests below hand to the store.
constexpr std::int64_t kDay = 24 * 60 * 60;

// The submission keys the file holds, read through a connection of its own.
std::set<std::string> KeysInFile(const std::filesystem::path& file) {
    // Stays empty when the file or the table cannot be read, so the caller's comparison with the
    // expected keys fails.
    std::set<std::string> keys;
    sqlite3* database = nullptr;
    // Read-only, so that looking at the file cannot change it while the store under test has it
    // open.
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "SELECT submission FROM submissions", -1, &statement, nullptr);
        // statement is still null when the query could not be prepared, and the loop is then
        // skipped.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return keys;
}

// Creates the file if there is none, which is how the old-style database below comes about. The
// ASSERT leaves just this helper and not the test that called it.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(database);
}

// Bob's 30 is removed and Ann rises from 10 to 20, so the reopened store must give Ann first and
// Cy, with 10, second. Ranks taken from the submissions in order, without the rise and the
// removal, would come out differently.
TEST(SqliteBoard, RanksAreRebuiltWhenTheStoreOpensAgain) {
    testing_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    {
        leaderboard::SqliteBoardStore store(file);
        store.Submit({TestId(1), "Ann", 10, TestId(101)});
        store.Submit({TestId(2), "Bob", 30, TestId(102)});
        store.Submit({TestId(3), "Cy", 10, TestId(103)});
        store.Submit({TestId(1), "Ann", 20, TestId(104)});
        EXPECT_TRUE(store.Remove(TestId(2)));
    }
    // The first store had to end with its block, since it would still hold the file's lock here.
    leaderboard::SqliteBoardStore store(file);
    EXPECT_EQ(store.Find(TestId(1))->rank, 1);
    EXPECT_EQ(store.Find(TestId(3))->rank, 2);
    EXPECT_FALSE(store.Find(TestId(2)).has_value());
    // Di ties with Cy at 10 but arrives after the reopening, so this also shows that the order of
    // arrival carries on from the file.
    EXPECT_EQ(store.Submit({TestId(4), "Di", 10, TestId(105)}).standing.rank, 3)
        << "equal scores: the first keeps its place";
}

TEST(SqliteBoard, OneStoreServesAFileAtATime) {
    testing_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    {
        leaderboard::SqliteBoardStore first(file);
        first.Submit({TestId(1), "Ann", 10, TestId(101)});
        try {
            // The constructor is expected to throw, so the line after it is reached only when the
            // lock failed to refuse.
            leaderboard::SqliteBoardStore second(file);
            ADD_FAILURE() << "a second store opened a file that is being served";
        } catch (const leaderboard::StoreError& error) {
            EXPECT_NE(std::string(error.what()).find("held by another process"), std::string::npos) << error.what();
        }
        EXPECT_EQ(first.Find(TestId(1))->score, 10) << "the refused store left the first one working";
    }
    leaderboard::SqliteBoardStore again(file);
    EXPECT_EQ(again.Find(TestId(1))->score, 10) << "the lock ends with the store that held it";
}

TEST(SqliteBoard, SubmissionKeysAreForgottenAfterAWeek) {
    testing_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    // The store reads this variable through the lambda, so adding to it moves the store's time. It
    // is declared first because it must outlive the store.
    std::int64_t now = 1'900'000'000;
    leaderboard::SqliteBoardStore store(file, [&now] { return now; });
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 10, TestId(101)}).outcome, SubmitOutcome::Stored);
    now += 6 * kDay;
    // The key is known but the score differs, 99 against 10, so it is neither stored nor taken for
    // a repeat. The check for 10 further down shows that the 99 left no trace.
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 99, TestId(101)}).outcome, SubmitOutcome::Conflict)
        << "six days on, the key still stands for its first result";
    EXPECT_EQ(store.Submit({TestId(2), "Bob", 10, TestId(102)}).outcome, SubmitOutcome::Stored);

    now += 2 * kDay;  // the first key is eight days old, the second two
    EXPECT_EQ(store.Submit({TestId(3), "Cy", 7, TestId(103)}).outcome, SubmitOutcome::Stored);
    // Read after a further submission has come in at the new time; the test does not claim that a
    // key leaves the file without one.
    EXPECT_EQ(KeysInFile(file), (std::set<std::string>{TestId(102), TestId(103)}));
    EXPECT_EQ(store.Submit({TestId(2), "Bob", 6, TestId(102)}).outcome, SubmitOutcome::Conflict);
    ASSERT_EQ(store.Find(TestId(2))->rank, 2) << "Bob reached 10 after Ann";
    EXPECT_EQ(store.Find(TestId(1))->score, 10) << "forgetting a key leaves the board as it was";
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 10, TestId(101)}).outcome, SubmitOutcome::Stored)
        << "a forgotten key counts as new";
    // Ann's second 10 was stored under a key that counts as new, yet she stays ahead of Bob, who
    // reached 10 six days after her.
    EXPECT_EQ(store.Find(TestId(1))->rank, 1) << "an equal score again keeps the moment it was first reached";
    EXPECT_EQ(store.Find(TestId(2))->rank, 2);
}

TEST(SqliteBoard, AFileFromBeforeKeysWereForgottenKeepsItsKeysForAWeekFromTheUpgrade) {
    testing_support::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path()) / "leaderboard.db";
    // The old submissions table has no column for a time, so the age of Ann's key cannot be told
    // from the file. The week has to run from the moment the store first opens it.
    RunSql(file, R"sql(
        CREATE TABLE submissions (seq INTEGER PRIMARY KEY AUTOINCREMENT, submission TEXT NOT NULL UNIQUE,
            player TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL);
        CREATE TABLE players (player TEXT PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,
            reached INTEGER NOT NULL) WITHOUT ROWID;
        INSERT INTO submissions (submission, player, name, score) VALUES
            ('00000000000000000000000000000065', '00000000000000000000000000000001', 'Ann', 10);
        INSERT INTO players VALUES ('00000000000000000000000000000001', 'Ann', 10, 1);
    )sql");
    // The SQL above spells the ids out, and 101 is 65 in hexadecimal. Should TestId change its
    // form, the test stops here and not at a lookup that finds nothing.
    ASSERT_EQ(TestId(101), "00000000000000000000000000000065");
    ASSERT_EQ(TestId(1), "00000000000000000000000000000001");
    std::int64_t now = 1'900'000'000;
    leaderboard::SqliteBoardStore store(file, [&now] { return now; });
    EXPECT_EQ(store.Find(TestId(1))->score, 10);
    // The same key with the same player, name and score is a repeat, where a different score would
    // be a conflict.
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 10, TestId(101)}).outcome, SubmitOutcome::Repeated);
    now += 6 * kDay;
    EXPECT_EQ(store.Submit({TestId(2), "Bob", 50, TestId(102)}).outcome, SubmitOutcome::Stored);
    // Still known on day six, and the repeat does not renew it: two days later the key is gone
    // from the file.
    EXPECT_EQ(store.Submit({TestId(1), "Ann", 10, TestId(101)}).outcome, SubmitOutcome::Repeated);
    now += 2 * kDay;
    EXPECT_EQ(store.Submit({TestId(3), "Cy", 1, TestId(103)}).outcome, SubmitOutcome::Stored);
    EXPECT_EQ(KeysInFile(file), (std::set<std::string>{TestId(102), TestId(103)}));
    // Ann's old score is still on the board although her key has been forgotten.
    EXPECT_EQ(store.Top(3).size(), 3u);
}

}  // namespace
