// The HUD's read-outs as the player sees them: the timer, the score towards the next level and
// the count of swallowed tornadoes, each rewritten when the match reports a change.
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/UIManager.h"
#include "match/GameManager.h"
#include "services/LocalizationBase.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

// Writes each time straight into the manager and asks for the text without stepping, so the
// running timer cannot change the value in between.
TEST(HudTimer, ShowsWholeMinutesAndSecondsWithTwoDigitsAtLeast) {
    struct Case {
        float minutes;
        float seconds;
        const char* shown;
    };
    // Fractions are cut, not rounded: 59.9 s reads 59 and 0.4 s reads 00. Two digits are a
    // minimum, so 100 minutes keep all three.
    const Case cases[] = {{2, 5.7f, "02:05"}, {12, 30, "12:30"}, {100, 0, "100:00"}, {9, 59.9f, "09:59"},
                          {0, 0.4f, "00:00"}, {0, 10, "00:10"},  {1, 9.99f, "01:09"}};
    ArenaFixture arena;
    arena.Load();
    for (const Case& c : cases) {
        arena.manager().timerMinuts = c.minutes;
        arena.manager().timerSeconds = c.seconds;
        arena.ui().UpdateTimerText();
        EXPECT_EQ(arena.ui().timerText->text(), c.shown) << c.minutes << " min " << c.seconds << " s";
    }
}

TEST(HudTimer, CountsDownEveryFrameOfTheMatch) {
    ArenaOptions options;
    options.timerMinuts = 2;
    options.timerSeconds = 5.7f;
    ArenaFixture arena(options);
    arena.Load();
    // One frame leaves 5.68 s, shown as 05; the 35 frames after it take off 0.7 s more and leave
    // 4.98 s, shown as 04.
    arena.Step();
    EXPECT_EQ(arena.ui().timerText->text(), "02:05");
    arena.Step(35);  // 0.7 s later
    EXPECT_EQ(arena.ui().timerText->text(), "02:04");
}

TEST(HudScore, ShowsThePlayersScoreOfItsNeedInPlainNumbers) {
    struct Case {
        float score;
        float need;
        const char* shown;
    };
    // Fractions stay where there are some, whole numbers get no trailing zeros, and large needs
    // such as 245760 are written out without an exponent.
    const Case cases[] = {{12.5f, 30, "12.5/30"}, {0, 1920, "0/1920"}, {3, 245760, "3/245760"}, {0.25f, 30, "0.25/30"}};
    ArenaFixture arena;
    arena.Load();
    EXPECT_EQ(arena.ui().scoreText->text(), "0/30") << "written at the start";
    for (const Case& c : cases) {
        // The need goes in first, so every score here stays below it and no level is gained.
        // Score(x) replaces the score: the second case shows 0 straight after 12.5.
        arena.player().needScore = c.need;
        arena.player().Score(c.score);
        arena.ui().UpdateScore();
        EXPECT_EQ(arena.ui().scoreText->text(), c.shown);
    }
}

TEST(HudScore, AtTheMaximumLevelTheScoreIsNoLongerShown) {
    ArenaOptions options;
    options.maxLvl = 2;
    ArenaFixture arena(options);
    arena.Load();
    // 30 is exactly the need at level 1, so the player rises to level 2, the maximum set above.
    arena.player().Score(30);
    ASSERT_EQ(arena.player().lvl, 2);
    const std::string atMax = arena.ui().scoreText->text();
    // Only the missing slash is checked; the wording depends on the language.
    EXPECT_EQ(atMax.find('/'), std::string::npos) << atMax;
    // Near enough to be captured and absorbed, so an absorption takes place at the maximum level.
    arena.AddProp(1, {1.5f, 0, 0});
    arena.StepUntil([&] { return arena.player().countItems > 0; }, 100);
    ASSERT_EQ(arena.player().countItems, 1);
    // The score itself still grows, by the 2 points of a level 1 prop; only its display has
    // stopped.
    EXPECT_FLOAT_EQ(arena.player().Score(), 2);
    EXPECT_EQ(arena.ui().scoreText->text(), atMax) << "absorptions no longer change it";
}

// Two swallowings are staged: first the player takes a bot, then one bot takes another. The bots
// start about 100 units apart and away from the origin, so nothing meets until the test moves it.
TEST(HudSwallowCount, AlwaysShowsThePlayersOwnCount) {
    ArenaFixture arena;
    // Chosen before loading, so the label is already English when the text is first written.
    arena.engine().App().Options().lang = "en";
    EnemyTornadoController* small = nullptr;
    EnemyTornadoController* big = nullptr;
    EnemyTornadoController* smaller = nullptr;
    arena.Load([&](ArenaFixture& a) {
        a.player().lvl = 2;
        small = &a.AddBot("Small", {100, 0, 0}, 1);
        big = &a.AddBot("Big", {0, 0, 100}, 4);
        smaller = &a.AddBot("Smaller", {-100, 0, 0}, 3);
    });
    EXPECT_EQ(arena.ui().dieCountText->text(), "Swallowed: 0");
    // Puts the level 1 bot beside the level 2 player, who swallows it in the next step.
    small->transform().position({1, 0, 0});
    arena.Step();
    ASSERT_TRUE(small->isDead);
    EXPECT_EQ(arena.ui().dieCountText->text(), "Swallowed: 1");

    // A bot swallowing a bot rewrites the text, still with the player's count.
    arena.ui().dieCountText->text("stale");
    // About 1.4 units from Big at (0, 0, 100), so level 4 takes level 3. The player is 100 units
    // away and has no part in it.
    smaller->transform().position({1, 0, 101});
    arena.Step();
    ASSERT_TRUE(smaller->isDead);
    // Big's own count is 1 as well, so it is the stale text being replaced that shows the rewrite
    // took place.
    EXPECT_EQ(big->GetDieCount(), 1);
    EXPECT_EQ(arena.ui().dieCountText->text(), "Swallowed: 1");
}

}  // namespace

// Each case builds a fresh arena, because the language is set before loading. With the maximum at
// 2, a score of 30 meets the first need and brings the maximum level text without a step.
TEST(HudTexts, TheSwallowCountFollowsItsLabelAndTheMaximumLevelReadsMax) {
    struct Case {
        const char* lang;
        const char* swallowed;
        const char* atMax;
    };
    const Case cases[] = {{"en", "Swallowed: 0", "Max level"},
                          {"ru", "Поглощено: 0", "Макс. уровень"},
                          {"other", "Swallowed: 0", "Max level"}};  // every other language reads English
    for (const Case& c : cases) {
        ArenaOptions options;
        options.maxLvl = 2;
        ArenaFixture arena(options);
        arena.engine().App().Options().lang = c.lang;
        arena.Load();
        EXPECT_EQ(arena.ui().dieCountText->text(), c.swallowed) << c.lang;
        arena.player().Score(30);
        EXPECT_EQ(arena.ui().scoreText->text(), c.atMax) << c.lang;
    }
}

TEST(HudTexts, AnEmptyLabelLeavesTheNumberAlone) {
    ArenaFixture arena;
    arena.engine().App().Options().lang = "en";
    arena.Load();
    // Replaces the loaded texts with one entry whose translations are both empty. The read-out is
    // then rewritten by hand, since nothing in the match has changed.
    LocalizationBase::instance->elements = {{"DieCount", "", ""}};
    arena.ui().UpdateDieCountText();
    EXPECT_EQ(arena.ui().dieCountText->text(), "0");
}

// Every row is one press of the button, with the state before and after it. Boosters, level,
// button and stored value are compared together, so a booster spent without a level gained, or the
// reverse, is caught.
TEST(HudBooster, SpendsOneBoosterForOneLevelWhileBelowTheMaximum) {
    struct Case {
        const char* what;
        int boosters;
        int lvl;
        int boostersAfter;
        int lvlAfter;
        bool interactableAfter;
    };
    // With 3 boosters at level 4, one press leaves 2 and level 5. At level 8 or above the press
    // changes nothing, and the button stays usable because it follows the number of boosters, not
    // the level.
    const Case cases[] = {
        {"one left", 1, 1, 0, 2, false},
        {"several left", 3, 4, 2, 5, true},
        {"none left", 0, 1, 0, 1, false},
        {"at the maximum level", 2, 8, 2, 8, true},
        {"above the maximum level", 2, 9, 2, 9, true},
    };
    for (const Case& c : cases) {
        ArenaFixture arena;
        // Stored before loading, so the match starts with this count. The level is set in the load
        // callback for the same reason.
        arena.StoreInt("LvlBoost", c.boosters);
        arena.Load([&](ArenaFixture& a) { a.player().lvl = c.lvl; });
        UIManager& ui = arena.ui();
        EXPECT_EQ(ui.LvlPlusButton->interactable(), c.boosters > 0) << c.what;
        EXPECT_EQ(ui.lvlAddCountText->text(), std::to_string(c.boosters)) << c.what;
        ui.LvlPlusButton->onClick.Invoke();
        EXPECT_EQ(arena.manager().AddLvlBoost(), c.boostersAfter) << c.what;
        // The default of -1 tells a key that was not written from a count stored as 0.
        EXPECT_EQ(arena.StoredInt("LvlBoost", -1), c.boostersAfter) << c.what << ": the count is stored at once";
        EXPECT_EQ(arena.player().lvl, c.lvlAfter) << c.what;
        EXPECT_EQ(ui.LvlPlusButton->interactable(), c.interactableAfter) << c.what;
        EXPECT_EQ(ui.lvlAddCountText->text(), std::to_string(c.boostersAfter)) << c.what;
    }
}

// Boosters given during the match (the R key) show on the button at once and can be spent.
TEST(HudBooster, BoostersGivenDuringTheMatchShowOnTheButtonAtOnce) {
    ArenaFixture arena;
    arena.Load();
    UIManager& ui = arena.ui();
    // The match starts without boosters, so what shows later comes from the key alone.
    ASSERT_FALSE(ui.LvlPlusButton->interactable());
    engine::Input::InjectKey(engine::Key::R, true);
    arena.Step();
    // The release gets a frame of its own. The count still reads 20 after both frames, so one
    // press gives its boosters once.
    engine::Input::InjectKey(engine::Key::R, false);
    arena.Step();
    EXPECT_EQ(ui.lvlAddCountText->text(), "20");
    EXPECT_TRUE(ui.LvlPlusButton->interactable());
    ui.LvlPlusButton->onClick.Invoke();
    EXPECT_EQ(ui.lvlAddCountText->text(), "19");
    EXPECT_EQ(arena.player().lvl, 2);
}

TEST(HudBooster, ALevelBoughtMovesTheCameraBackAndRewritesTheScore) {
    ArenaFixture arena;
    arena.StoreInt("LvlBoost", 1);
    arena.Load();
    // Copied before the purchase, so the growth can be measured against it.
    const float scale = arena.player().transform().localScale().y;
    arena.ui().LvlPlus();
    EXPECT_EQ(arena.player().lvl, 2);
    EXPECT_GT(arena.player().transform().localScale().y, scale);
    EXPECT_EQ(arena.ui().scoreText->text(), "0/240") << "needed 30 × scoreMultiplyCoef 8";
}

// Walks through opening and closing in both states. The results panel and the menu button serve as
// witnesses: a call made in the wrong state must leave them as they are.
TEST(HudLeaderboard, OpensOverTheResultsAndClosesBackOnlyFromTheRightState) {
    ArenaFixture arena;
    arena.Load();
    UIManager& ui = arena.ui();
    ui.ComplitePanelShow();
    ASSERT_TRUE(ui.complitePanel->activeInHierarchy());
    ASSERT_FALSE(ui.globbalLeaderBoard->activeInHierarchy());

    ui.CloseGlobalLeaderBoard();  // already closed: nothing changes
    EXPECT_TRUE(ui.complitePanel->activeInHierarchy());
    EXPECT_TRUE(ui.menuButton->gameObject().activeSelf());

    ui.glLeaderBoardButton->onClick.Invoke();
    EXPECT_FALSE(ui.complitePanel->activeInHierarchy());
    EXPECT_TRUE(ui.globbalLeaderBoard->activeInHierarchy());
    EXPECT_FALSE(ui.menuButton->gameObject().activeSelf());

    // The results are switched on as a marker: an open that ran its steps again would hide them.
    ui.complitePanel->SetActive(true);  // a second open while open changes nothing
    ui.OpenGlobalLeaderBoard();
    EXPECT_TRUE(ui.complitePanel->activeInHierarchy());
    // Takes the marker away, so the results can only reappear through the close button.
    ui.complitePanel->SetActive(false);

    ui.glLeaderBoardButtonClose->onClick.Invoke();
    EXPECT_TRUE(ui.complitePanel->activeInHierarchy());
    EXPECT_FALSE(ui.globbalLeaderBoard->activeInHierarchy());
    EXPECT_TRUE(ui.menuButton->gameObject().activeSelf());
}

// Asks activeInHierarchy, which is also false when a parent is switched off, so a read-out hidden
// together with its group counts as hidden.
TEST(HudResults, TheReadOutsAndTheBoosterGiveWayToTheResults) {
    ArenaFixture arena;
    arena.Load();
    UIManager& ui = arena.ui();
    ui.ComplitePanelShow();
    EXPECT_FALSE(ui.timerText->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui.scoreText->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui.dieCountText->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui.LvlPlusButton->gameObject().activeInHierarchy()) << "the booster sits with the score";
    EXPECT_TRUE(ui.complitePanel->activeInHierarchy());
    EXPECT_TRUE(ui.menuButton->gameObject().activeInHierarchy());
}

TEST(HudMenu, TheMenuButtonLoadsTheMenu) {
    ArenaFixture arena;
    bool menuBuilt = false;
    // The registered builder only raises a flag, so the test sees that the scene was built without
    // needing any of its content.
    arena.engine().Scenes().RegisterScene("Menu", [&](engine::Scene&) { menuBuilt = true; });
    arena.Load();
    arena.ui().menuButton->onClick.Invoke();
    // The scene change is looked for after a step, not straight after the click.
    arena.Step();
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(arena.engine().Scenes().ActiveSceneName(), "Menu");
}
