// The main menu's profile on the real "Menu" scene: what a start-up shows from what is stored,
// the target that grows once per start-up, the name kept when editing ends, and the tornado in
// the player's colour.
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/MenuManager.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks what the main menu shows after a start-up and what it writes to the store. A test puts
// its values in the store first, loads the "Menu" scene, then reads the widgets and the store
// again. The fixture member lives for one test, so repeated loads inside a test share one store,
// while separate tests share nothing. The accessors look the manager and the name field up on each
// call, because a reload replaces the scene's objects; a reference held across Start would point
// into the old scene.
class MenuManagerTest : public ::testing::Test {
protected:
    void Start() { menu.Load("Menu"); }

    // Dereferences the lookup without a check, so Start has to come first.
    MenuManager& manager() { return *engine::FindObjectOfType<MenuManager>(); }
    engine::InputField& nameField() { return *menu.Find("PlayerNameField")->GetComponent<engine::InputField>(); }
    std::string BarText() { return manager().barText->text(); }
    float Fill() { return manager().bar->fillAmount(); }

    testing_support::MenuFixture menu;
};

TEST_F(MenuManagerTest, NothingStoredShowsTheDefaultsAndWritesNothing) {
    Start();
    EXPECT_EQ(nameField().text(), "Player");
    EXPECT_EQ(BarText(), "0/50");
    EXPECT_EQ(Fill(), 0);
    EXPECT_EQ(manager().playerLvlText->text(), "1");
    // A default that is shown must not become a stored value: the bar reads "0/50" while both of
    // its keys stay absent.
    for (const char* key : {"PlayerNamer", "GameCount", "maxGameCount", "PlayerLvl"})
        EXPECT_FALSE(menu.IsStored(key)) << key << " is only read at start-up";
}

TEST(MenuManagerTargetTest, TheTargetGrowsByOneHundredOncePerStartUpWhenReached) {
    struct Case {
        int games, target;
        std::string shown;
        float fill;
        int storedTarget;  // -12345: not written
    };
    // The target grows by 100 when the count is at or above it, and the fill uses the grown
    // target: 50 of 50 gives 150 and 50/150. A target of 0 is reached at once and becomes 100, so
    // the fill never divides by 0. 2147483600 + 100 would pass the largest int, so it stops at
    // 2147483647.
    const Case cases[] = {
        {49, 50, "49/50", 0.98f, -12345},
        {50, 50, "50/150", 50.f / 150, 150},  // 49/50, then one more match
        {-3, 50, "-3/50", 0, -12345},         // a negative count: an empty bar, the number as it is
        {0, 0, "0/100", 0, 100},
        {1, 2147483600, "1/2147483600", 1.f / 2147483600, -12345},
        {2147483647, 2147483600, "2147483647/2147483647", 1, 2147483647},  // saturates, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        testing_support::MenuFixture fresh;
        fresh.StoreInt("GameCount", c.games);
        fresh.StoreInt("maxGameCount", c.target);
        fresh.Load("Menu");
        MenuManager& shown = *engine::FindObjectOfType<MenuManager>();
        EXPECT_EQ(shown.barText->text(), c.shown);
        EXPECT_NEAR(shown.bar->fillAmount(), c.fill, 1e-6);
        // For the cases marked as not written, the store must still hold the target the case put
        // there.
        EXPECT_EQ(fresh.StoredInt("maxGameCount"), c.storedTarget == -12345 ? c.target : c.storedTarget);
        EXPECT_EQ(fresh.StoredInt("GameCount"), c.games) << "the count is the match manager's to write";
    }
}

// One raise per start-up, not a loop until the target is ahead: 260 against 50 gives 150, then
// 250, then 350. Now 260 is below the target, so the fourth start leaves 350 alone. In the first
// two starts 260/150 and 260/250 exceed 1, and the fill is expected to stop at 1.
TEST_F(MenuManagerTest, FarPastTheTargetEachStartUpRaisesItOnceUntilItIsAhead) {
    menu.StoreInt("GameCount", 260);
    menu.StoreInt("maxGameCount", 50);
    const struct {
        const char* shown;
        int stored;
        float fill;
    } startUps[] = {
        {"260/150", 150, 1}, {"260/250", 250, 1}, {"260/350", 350, 260.f / 350}, {"260/350", 350, 260.f / 350}};
    for (const auto& expected : startUps) {
        Start();
        EXPECT_EQ(BarText(), expected.shown);
        EXPECT_EQ(menu.StoredInt("maxGameCount"), expected.stored);
        EXPECT_NEAR(Fill(), expected.fill, 1e-6) << "the bar shows full past its target";
    }
}

TEST_F(MenuManagerTest, EndingTheEditKeepsTheNameAsTypedAndTheNextStartShowsIt) {
    menu.StoreText("PlayerNamer", "Gale");
    menu.StoreInt("PlayerLvl", 7);
    Start();
    EXPECT_EQ(nameField().text(), "Gale");
    EXPECT_EQ(manager().playerLvlText->text(), "7");
    EXPECT_EQ(nameField().characterLimit, 16) << "a name fits the tag over the tornado and a leaderboard row";

    nameField().text("Вихрь 2");
    // The test raises the event by hand, since setting the text is not the end of an edit.
    // Cyrillic letters show that a name outside ASCII comes back from the store unchanged.
    nameField().onEndEdit.Invoke(nameField().text());
    EXPECT_EQ(menu.StoredText("PlayerNamer"), "Вихрь 2");
    EXPECT_EQ(manager().PlayerName(), "Вихрь 2");

    nameField().text("");
    nameField().onEndEdit.Invoke("");
    EXPECT_EQ(menu.StoredText("PlayerNamer"), "") << "an empty name is a name too";
    Start();
    EXPECT_EQ(nameField().text(), "");
}

TEST_F(MenuManagerTest, TheMenusTornadoWearsThePlayersColourOrTheStartingOrange) {
    // Finds both effects again on each call, because the second Start builds a new scene.
    const auto colours = [&] {
        std::vector<engine::Vec4> shown;
        for (const char* effect : {"PreviewTornado", "PreviewTornado/TornadoBorders 1"})
            shown.push_back(menu.Find(effect)->GetComponent<engine::ParticleSystem>()->startColor);
        return shown;
    };
    Start();
    for (const engine::Vec4& shown : colours())
        EXPECT_EQ(shown, engine::Vec4(1, 0.5568f, 0, 1)) << "nothing chosen yet: the colour every player starts with";

    // Only three channels are stored; the alpha of 1 expected below has no key of its own.
    menu.StoreFloat("RColor", 0.25f);
    menu.StoreFloat("GColor", 0.6f);
    menu.StoreFloat("BColor", 1);
    Start();
    for (const engine::Vec4& shown : colours())
        EXPECT_EQ(shown, engine::Vec4(0.25f, 0.6f, 1, 1)) << "the colour the shop stored";
}

}  // namespace
