// The start screen's buttons, the settings panel's guards, the web pages and the consent panel,
// on the real "Menu" scene.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "services/SaveManager.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::MenuFixture;

// Presses the start screen's buttons and checks which panels show, which pages open and what is
// stored. Each test builds its own MenuFixture, so consent is absent unless the test stores it
// before loading the scene. Consent is an integer: the start-up reads it to decide whether the
// panel shows, and accepting writes 1 unless saves are banned. Shows treats an object that is not
// found as hidden.
bool Shows(MenuFixture& menu, const char* object) {
    engine::GameObject* found = menu.Find(object);
    return found && found->activeInHierarchy();
}

TEST(StartMenuTest, PlayOpensTheShopWithoutAConnectionScreen) {
    MenuFixture menu;
    // Consent given beforehand keeps the consent panel out of this test.
    menu.StoreInt("PrivacyPolicyOnStart", 1);
    menu.Load("Menu");
    menu.Press("StartButton");
    menu.Step();
    EXPECT_EQ(menu.ActiveScene(), "Shop");
    EXPECT_EQ(menu.cityLoads, 0);
}

TEST(StartMenuTest, TheSettingsPanelOpensAndClosesAndRepeatedPressesChangeNothing) {
    MenuFixture menu;
    menu.Load("Menu");
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyPanel"));
    menu.Press("ClosePrivacyPolicy");  // closing a closed panel
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyPanel"));
    menu.Press("SettingsButton");
    EXPECT_TRUE(Shows(menu, "PrivacyPolicyPanel"));
    menu.Press("SettingsButton");  // opening an open one
    EXPECT_TRUE(Shows(menu, "PrivacyPolicyPanel"));
    menu.Press("ClosePrivacyPolicy");
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyPanel"));
}

TEST(StartMenuTest, EveryLinkOpensTheGamesOwnPage) {
    MenuFixture menu;
    engine::LogCapture log;
    menu.Load("Menu");
    menu.Press("SettingsButton");  // the policy's own button lies in the settings panel
    for (const char* button :
         {"PrivacyPolicyButton", "MoreGamesButton", "SocialFirstButton", "SocialSecondButton", "ConsentPolicyButton"})
        menu.Press(button);
    // The launchers run side by side, so their order is not the presses' order.
    const std::vector<std::string> opened = menu.OpenedAddresses();
    // A multiset drops the order but keeps duplicates: five presses give five entries for four
    // distinct pages. A plain set would not notice if one of the two privacy buttons opened
    // nothing.
    const std::multiset<std::string> pages(opened.begin(), opened.end());
    const std::multiset<std::string> expected{
        "https://whirlwind.example.org/privacy", "https://whirlwind.example.org/privacy",
        "https://whirlwind.example.org/games", "https://whirlwind.example.org/community",
        "https://whirlwind.example.org/news"};
    EXPECT_EQ(pages, expected) << "one launcher per press; both privacy buttons open the same policy";
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST(StartMenuTest, ConsentShowsUntilAcceptedAndStaysHiddenAtEveryLaterStart) {
    MenuFixture menu;
    menu.Load("Menu");
    EXPECT_TRUE(Shows(menu, "PrivacyPolicyOnStart"));
    menu.Press("AcceptButton");
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyOnStart"));
    EXPECT_EQ(menu.StoredInt("PrivacyPolicyOnStart"), 1);
    // Two starts, so that the first one is also shown to leave the stored consent in place.
    for (int start = 0; start < 2; ++start) {
        menu.Load("Menu");
        EXPECT_FALSE(Shows(menu, "PrivacyPolicyOnStart"));
    }
}

TEST(StartMenuTest, WhileSavesAreBannedAcceptingClosesThePanelButItShowsAgainNextStart) {
    MenuFixture menu;
    menu.Load("Menu");
    engine::FindObjectOfType<SaveManager>()->isBanSave = true;  // the kept instance, across loads
    menu.Press("AcceptButton");
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyOnStart"));
    // Hiding the panel does not depend on the save. The key stays absent, so the next load finds
    // no consent and shows the panel again.
    EXPECT_FALSE(menu.IsStored("PrivacyPolicyOnStart"));
    menu.Load("Menu");
    EXPECT_TRUE(Shows(menu, "PrivacyPolicyOnStart"));
}

TEST(StartMenuTest, ConsentStoredAsAnythingButZeroCountsAsGiven) {
    MenuFixture menu;
    // 2 is neither the 1 that accepting writes nor 0, so it tells a test for "not zero" from a
    // test for "equal to 1". The shop's colour locks differ: there a stored 2 means locked.
    menu.StoreInt("PrivacyPolicyOnStart", 2);
    menu.Load("Menu");
    EXPECT_FALSE(Shows(menu, "PrivacyPolicyOnStart"));
}

}  // namespace
