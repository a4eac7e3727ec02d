// The results rows: one per tornado in ranked order, and what a results panel with too few rows
// or none does.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "scenes/TornadoFactory.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

std::string RowText(int row, const char* child) {
    engine::Transform* rows = &ComplitePanel::singleton->parentPlayerStats->transform();
    return rows->GetChild(row)->Find(child)->gameObject().GetComponent<engine::Text>()->text();
}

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
    arena.player().countItems = 5;
    engine::LogCapture log;
    arena.StepUntil([&] { return arena.manager().levelComplite; }, 100);
    ASSERT_TRUE(arena.manager().levelComplite);
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(RowText(0, "PlayerName"), "Me");
    EXPECT_EQ(RowText(0, "Lvl"), "5");
    EXPECT_EQ(RowText(1, "Lvl"), "1");
    EXPECT_EQ(RowText(1, "PlayerName"), arena.manager().playersOnScene[1]->playerName);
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
    EXPECT_EQ(arena.StoredInt("GameCount", 0), 1);
}

}  // namespace
