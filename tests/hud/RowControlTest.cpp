// Rows of the global leaderboard: filled from the leaderboard's entries a moment after the panel
// opens, hidden for ranks that have no entry, and left alone without a match manager.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/ui/Text.h"
#include "hud/RowControl.h"
#include "hud/UIManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::ArenaFixture;

// Inactive rows are included because the board may still be closed when this is called, and
// because rows without an entry deactivate themselves. The tests take the returned order as the
// order of ranks.
std::vector<RowControl*> Rows(UIManager& ui) {
    return ui.globbalLeaderBoard->GetComponentsInChildren<RowControl>(/*includeInactive=*/true);
}

// Follows the player's way: the results come up first and the leaderboard opens over them.
void Open(ArenaFixture& arena) {
    arena.ui().ComplitePanelShow();
    arena.ui().OpenGlobalLeaderBoard();
}

TEST(LeaderboardRows, TwoEntriesFillTheFirstTwoRowsAndTheThirdHidesAMomentLater) {
    ArenaFixture arena;
    arena.Load();
    arena.leaderboard()->AddScore("Ann", 3);
    // Bob is added last but has the higher score, so his place in row 0 shows that rows follow
    // score and not the order of adding.
    arena.leaderboard()->AddScore("Bob", 7);
    Open(arena);
    std::vector<RowControl*> rows = Rows(arena.ui());
    // Stops the test here if there are too few rows, since rows[2] is read below.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]->_namePlayer->text(), "") << "nothing is filled at once";
    EXPECT_TRUE(rows[2]->gameObject().activeSelf());
    arena.Step(3);  // 0.06 s
    EXPECT_TRUE(rows[2]->gameObject().activeSelf());
    // Six frames in all make 0.12 s; the first three, at 0.06 s, were still short of the 0.1 s
    // delay.
    arena.Step(3);  // past 0.1 s
    EXPECT_EQ(rows[0]->_namePlayer->text(), "Bob");
    EXPECT_EQ(rows[0]->_scorePlayer->text(), "7");
    EXPECT_EQ(rows[1]->_namePlayer->text(), "Ann");
    EXPECT_EQ(rows[1]->_scorePlayer->text(), "3");
    EXPECT_FALSE(rows[2]->gameObject().activeSelf());
}

TEST(LeaderboardRows, ARowHiddenByAnEmptyBoardStaysHiddenWhenTheBoardFillsLater) {
    ArenaFixture arena;
    arena.Load();
    // Collected before the board opens; the same pointers are used after the rows have hidden
    // themselves.
    std::vector<RowControl*> rows = Rows(arena.ui());
    ASSERT_FALSE(rows.empty());
    Open(arena);
    arena.Step(10);
    EXPECT_FALSE(rows[0]->gameObject().activeSelf()) << "an empty board hides every row";

    arena.leaderboard()->AddScore("Late", 5);
    // Closing first matters: opening a board that is already open does nothing, so the rows would
    // get no new chance to fill.
    arena.ui().CloseGlobalLeaderBoard();
    arena.ui().OpenGlobalLeaderBoard();
    arena.Step(10);
    EXPECT_FALSE(rows[0]->gameObject().activeSelf());
    EXPECT_EQ(rows[0]->_namePlayer->text(), "");
}

TEST(LeaderboardRows, EachOpeningTakesAFreshSnapshot) {
    ArenaFixture arena;
    arena.Load();
    arena.leaderboard()->AddScore("Ann", 3);
    Open(arena);
    arena.Step(10);
    // The reference is kept across closing and reopening, so the change from Ann to Top is seen on
    // one and the same row.
    RowControl& first = *Rows(arena.ui())[0];
    EXPECT_EQ(first._namePlayer->text(), "Ann");
    arena.leaderboard()->AddScore("Top", 9);
    arena.ui().CloseGlobalLeaderBoard();
    arena.ui().OpenGlobalLeaderBoard();
    arena.Step(10);
    EXPECT_EQ(first._namePlayer->text(), "Top");
}

TEST(LeaderboardRows, WithoutAMatchManagerARowKeepsItsTextsAndSchedulesNothing) {
    ArenaFixture arena;
    arena.Load();
    arena.leaderboard()->AddScore("Ann", 3);
    // Renaming leaves the manager alive but makes a lookup by its name fail, which is the case
    // under test.
    engine::GameObject::Find("GameManager")->name = "Renamed";
    RowControl& row = *Rows(arena.ui())[0];
    // A marker text: had the row been filled, it would read Ann.
    row._namePlayer->text("kept");
    engine::LogCapture log;
    Open(arena);
    // 0.2 s is well past the 0.1 s delay, so a fill that had been scheduled would have run.
    arena.Step(10);
    EXPECT_EQ(row._namePlayer->text(), "kept");
    EXPECT_TRUE(row.gameObject().activeSelf());
    EXPECT_GE(log.CountErrors(), 1);
}

TEST(LeaderboardRows, ANegativeRankHasNoEntryAndHides) {
    ArenaFixture arena;
    arena.Load();
    arena.leaderboard()->AddScore("Ann", 3);
    RowControl& row = *Rows(arena.ui())[0];
    // Set before the board opens, so the fill already works with the negative rank.
    row._index = -1;
    Open(arena);
    arena.Step(10);
    EXPECT_FALSE(row.gameObject().activeSelf());
    EXPECT_EQ(row._namePlayer->text(), "");
}

// A board that holds other players' rows and one of the player's own, as an online one does.
class SharedBoard : public engine::LeaderboardBackend {
public:
    std::vector<engine::LeaderboardEntry> LoadEntries() override {
        // Already in falling order of score. The third field marks the player's own entry; the
        // other two leave it out, and their rows must keep the plain tint.
        return {{"Storm", 40}, {"Me", 12, true}, {"Breeze", 3}};
    }
    // Drops what is submitted, so the board keeps exactly these three entries during the test.
    void Submit(const engine::LeaderboardEntry&) override {}
    bool KeepsBestPerPlayer() const override { return true; }
};

TEST(LeaderboardRows, ThePlayersOwnRowIsTintedAndTheOthersAreNot) {
    ArenaFixture arena;
    arena.Load();
    // Swapped in after loading and before the board opens, so the rows fill from these entries.
    // The client takes ownership of the backend.
    arena.leaderboard()->SetBackend(std::make_unique<SharedBoard>());
    Open(arena);
    arena.Step(6);
    std::vector<RowControl*> rows = Rows(arena.ui());
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1]->_namePlayer->text(), "Me");
    EXPECT_EQ(rows[1]->_namePlayer->tint, RowControl::kOwnRowTint);
    EXPECT_EQ(rows[1]->_scorePlayer->tint, RowControl::kOwnRowTint);
    // The rows on both sides of the player's own, so a tint applied to the wrong rank or to a
    // whole run of rows is noticed.
    for (int other : {0, 2}) {
        EXPECT_EQ(rows[static_cast<size_t>(other)]->_namePlayer->tint, engine::Vec4{1.f});
        EXPECT_EQ(rows[static_cast<size_t>(other)]->_scorePlayer->tint, engine::Vec4{1.f});
    }
}

}  // namespace
