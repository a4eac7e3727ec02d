// The results rows: one per tornado in ranked order, and what a results panel with too few rows
// or none does.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/RowControl.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "menus/ConnectingServer.h"
#include "scenes/TornadoFactory.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

// Goes through the singleton without null checks, so call it only once the results have been
// shown, with an existing row and the name of a child that carries a Text.
std::string RowText(int row, const char* child) {
    engine::Transform* rows = &ComplitePanel::singleton->parentPlayerStats->transform();
    return rows->GetChild(row)->Find(child)->gameObject().GetComponent<engine::Text>()->text();
}

// A tenth of a second is about five frames of 0.02 s, well within the 100 given to StepUntil, so
// the match ends without any play.
ArenaOptions EndsAtOnce() {
    ArenaOptions options;
    options.timerMinuts = 0;
    options.timerSeconds = 0.1f;
    return options;
}

TEST(ResultRows, TooFewRowsShowTheFirstTornadoesAndLogOneError) {
    ArenaFixture arena(EndsAtOnce());
    arena.StoreText("PlayerNamer", "Me");
    arena.Load([](ArenaFixture& a) {
        a.AddBot("Bot", {40, 0, 0}).countItems = 1;
        scenes::CreateBotTornado("Unlisted", {80, 0, 0});  // one tornado more than the panel has rows for
    });
    // Set after Load, while the match is still running: 5 against the bot's 1 puts the player in
    // row 0.
    arena.player().countItems = 5;
    // Capturing begins after Load, so the one error counted below comes from the end of the match.
    engine::LogCapture log;
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(RowText(0, "PlayerName"), "Me");
    EXPECT_EQ(RowText(0, "Lvl"), "5");
    EXPECT_EQ(RowText(1, "Lvl"), "1");
    // playersOnScene is in ranked order by now, so its index 1 goes with row 1.
    EXPECT_EQ(RowText(1, "PlayerName"), arena.manager().playersOnScene[1]->playerName);
}

TEST(ResultRows, ThePlayersRowIsTintedWhereverItRanks) {
    ArenaFixture arena(EndsAtOnce());
    // 9 against the player's 2 moves the player to row 1, so a tint tied to the first row would
    // fail.
    arena.Load([](ArenaFixture& a) { a.AddBot("Bot", {40, 0, 0}).countItems = 9; });
    arena.player().countItems = 2;
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    engine::Transform* rows = &ComplitePanel::singleton->parentPlayerStats->transform();
    const auto tint = [&](int row, const char* child) {
        return rows->GetChild(row)->Find(child)->gameObject().GetComponent<engine::Text>()->tint;
    };
    EXPECT_EQ(RowText(1, "Lvl"), "2") << "the player ranks second";
    // All four components at 1 is plain white, which leaves the text colour of another tornado's
    // row unchanged.
    EXPECT_EQ(tint(0, "PlayerName"), engine::Vec4{1.f});
    EXPECT_EQ(tint(0, "Lvl"), engine::Vec4{1.f});
    EXPECT_EQ(tint(1, "PlayerName"), RowControl::kOwnRowTint);
    EXPECT_EQ(tint(1, "Lvl"), RowControl::kOwnRowTint);
}

TEST(ResultRows, APanelWithoutRowsLogsOneErrorAndTheMatchStillEnds) {
    ArenaFixture arena(EndsAtOnce());
    arena.Load();
    // The panel wakes when the results first show; until then it is only the HUD's object.
    arena.ui().complitePanel->GetComponent<ComplitePanel>()->parentPlayerStats = nullptr;
    engine::LogCapture log;
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    EXPECT_TRUE(arena.manager().levelComplite);
    EXPECT_EQ(log.CountErrors(), 1);
    // The stored count shows that the end of the match ran on past the panel's error.
    EXPECT_EQ(arena.StoredInt("GameCount", 0), 1);
}

}  // namespace

namespace {

TEST(ResultRows, ThreeTornadoesFillTheFirstThreeRowsInRankedOrderAndLeaveTheRestAlone) {
    ArenaFixture arena(EndsAtOnce());
    arena.StoreText("PlayerNamer", "Me");
    EnemyTornadoController* first = nullptr;
    EnemyTornadoController* second = nullptr;
    arena.Load([&](ArenaFixture& a) {
        first = &a.AddBot("First", {40, 0, 0});
        second = &a.AddBot("Second", {80, 0, 0});
    });
    // 12 falls between the bots' 30 and 7, so the player has to land in the middle row, not at
    // either end.
    arena.player().countItems = 12;
    first->countItems = 30;
    second->countItems = 7;
    // One row more than there are tornadoes.
    engine::Transform* rows = &arena.ui().complitePanel->GetComponent<ComplitePanel>()->parentPlayerStats->transform();
    ASSERT_EQ(rows->childCount(), 3);
    // Becomes the fourth child, index 3, just past the rows to be filled. Its children carry the
    // names RowText looks up, and their text reveals whether the panel wrote to them.
    auto& spare = engine::GameObject::Create("Spare", rows);
    for (const char* child : {"PlayerName", "Lvl"})
        engine::GameObject::Create(child, &spare.transform()).AddComponent<engine::Text>().text("untouched");
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    const char* counts[] = {"30", "12", "7"};
    const std::string names[] = {first->playerName, "Me", second->playerName};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RowText(i, "Lvl"), counts[i]) << i;
        EXPECT_EQ(RowText(i, "PlayerName"), names[i]) << i;
    }
    EXPECT_EQ(RowText(3, "PlayerName"), "untouched");
    EXPECT_EQ(RowText(3, "Lvl"), "untouched");
}

TEST(ResultsContinue, HidesTheResultsAndReplaysTheSameLocationThroughTheConnectionScreen) {
    ArenaFixture arena(EndsAtOnce());
    arena.Load();
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    arena.Step();  // the panel shown at the end of the match starts in the next frame
    ComplitePanel& results = *ComplitePanel::singleton;
    // The link is dereferenced below, so an unset one ends the test here.
    ASSERT_TRUE(results.connecting);
    // Kept as a copy because it is compared again after the scene has been reloaded.
    const std::string scene = arena.engine().Scenes().ActiveSceneName();
    results.continueButton->onClick.Invoke();
    EXPECT_FALSE(results.gameObject().activeSelf());
    EXPECT_TRUE(results.connecting->gameObject().activeInHierarchy()) << "the screen stands outside the results";
    EXPECT_EQ(results.connecting->sceneName, scene);
    // A Ref turns false once its object is destroyed, which a raw pointer would not show. The
    // scene's name is the same before and after, so this is what reveals the reload.
    const engine::Ref<GameManager> before = &arena.manager();
    arena.StepUntil([&] { return !before; }, 400);
    EXPECT_FALSE(before) << "the location was loaded again";
    EXPECT_EQ(arena.engine().Scenes().ActiveSceneName(), scene);
    // manager() now gives the new match's GameManager; the old one had levelComplite set.
    EXPECT_FALSE(arena.manager().levelComplite) << "a new match runs";
}

}  // namespace
