// The shop on the real "Shop" scene: its first opening, stepping through the colours and their
// locks, the two panels, playing with the colour shown, the boosters' reward actions, the offer
// button and the shop's registration.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/ConnectingServer.h"
#include "menus/ShopPanel.h"
#include "scenes/Shop.h"
#include "support/FakeAdNetwork.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Vec4;
using testing_support::MenuFixture;

// Drives the shop through its buttons and checks both what is shown and what is stored. A colour
// is unlocked when the integer stored under its bare index is 1. A rewarded offer runs in stages:
// Offer answers the question panel, then VideoPays or VideoClosedEarly raises the fake network's
// event on another thread and steps the engine so that the outcome shows. Open must come before
// the other helpers, since they work on the loaded scene and some dereference
// ShopPanel::singleton.
class ShopPanelTest : public ::testing::Test {
protected:
    void Open() { menu.Load("Shop"); }

    ShopPanel& shop() { return *ShopPanel::singleton; }
    // An object that is not found counts as not shown, so a negative check also passes for a panel
    // that does not exist. An active object under an inactive parent is not shown either.
    bool Shows(const char* object) {
        engine::GameObject* found = menu.Find(object);
        return found && found->activeInHierarchy();
    }
    bool AdButtonShows() { return Shows("ButtonAds"); }
    std::string BoosterCountShown() { return menu.Find("BoosterCount")->GetComponent<engine::Text>()->text(); }
    bool BoostersReachable() { return menu.ButtonNamed("GoBustersButton").IsInteractable(); }
    Vec4 Preview() const { return ShopPanel::singleton->outsideParticle->startColor; }
    Vec4 PreviewInside() const { return ShopPanel::singleton->insideParticle->startColor; }

    // An offer of the shop as the player takes it: the button, then the question panel's answer.
    void Offer(const char* button, const char* answer) {
        // Has to be set before the press, and is set again for each offer so that several can
        // follow one another in a test.
        ads.network.rewarded.loaded = true;
        menu.Press(button);
        menu.Step(20);  // the question's tween
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Shows("PanelQuestionRewardsAds")) << button << " asks first";
        // The path names the panel because "OK" is not unique: PanelFinish has a button of that
        // name too.
        menu.Press(std::string("PanelQuestionRewardsAds/") + answer);
        menu.Step(20);
    }
    // The SDK's events come on its own thread.
    void VideoPays() {
        auto& video = ads.network.rewarded;
        // Joining before the steps makes the order fixed: the event has been raised in full before
        // the engine runs its next frame. It also keeps the captured reference valid for the
        // thread's whole life.
        std::thread([&video] { video.OnAdRewarded.Raise(&video, {"reward", 1}); }).join();
        menu.Step(20);
    }
    void VideoClosedEarly() {
        auto& video = ads.network.rewarded;
        std::thread([&video] { video.OnAdClosed.Raise(&video, {}); }).join();
        menu.Step(20);
        // The loading panel may or may not be up after the event, so it is closed only when it
        // shows.
        if (Shows("PanelLoad"))
            menu.Press("PanelLoad/Close");
        menu.Step(20);
    }

    // Members are built in this order and destroyed in reverse, so swapping these two would end
    // the fake network before the engine.
    testing_support::FakeAdNetworkScope ads;  // before the engine, which it outlives
    MenuFixture menu;
};

TEST_F(ShopPanelTest, FirstOpeningWithNothingStoredUnlocksTheFirstColourAndShowsIt) {
    Open();
    EXPECT_EQ(shop().ColorTornado(), Vec4(1, 0.5568f, 0, 1));
    EXPECT_EQ(shop().AddLvlBoost(), 0);
    EXPECT_EQ(menu.StoredInt("0"), 1) << "the first colour is free, stored under the bare index";
    EXPECT_FALSE(AdButtonShows());
    EXPECT_TRUE(BoostersReachable());
    EXPECT_EQ(Preview(), scenes::TornadoColors()[0]);
    EXPECT_EQ(PreviewInside(), scenes::TornadoColors()[0]);
    EXPECT_TRUE(Shows("ShopPanel"));
    EXPECT_FALSE(Shows("BustersPanel"));
    for (const char* key : {"RColor", "GColor", "BColor", "LvlBoost", "RiseLvl", "1"})
        EXPECT_FALSE(menu.IsStored(key)) << key;
    EXPECT_GE(scenes::TornadoColors().size(), 8u);
}

TEST_F(ShopPanelTest, TheStoredColourStaysInThePropertyWhileThePreviewShowsTheFirstOfTheList) {
    menu.StoreFloat("RColor", 0.1f);
    menu.StoreFloat("GColor", 0.2f);
    menu.StoreFloat("BColor", 0.3f);
    menu.StoreInt("LvlBoost", 4);
    Open();
    EXPECT_EQ(shop().ColorTornado(), Vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(shop().AddLvlBoost(), 4);
    EXPECT_EQ(Preview(), scenes::TornadoColors()[0]);
}

TEST_F(ShopPanelTest, ThreeColoursWrapAtBothEnds) {
    Open();
    const std::vector<Vec4> three{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Replaces the list on the live shop, so the stepping must read the list at each press. With
    // three colours, left from 0 gives 2, right from 2 gives 0, and right again gives 1.
    shop().tornadoColors = three;
    menu.Press("LeftButton");
    EXPECT_EQ(shop().colorIndex, 2) << "left from the first shows the last";
    EXPECT_EQ(Preview(), three[2]);
    menu.Press("RightButton");
    EXPECT_EQ(shop().colorIndex, 0) << "right from the last shows the first";
    EXPECT_EQ(Preview(), three[0]);
    menu.Press("RightButton");
    EXPECT_EQ(Preview(), three[1]);
}

TEST_F(ShopPanelTest, ALockedColourShowsTheAdButtonAndClosesTheWayToTheBoosters) {
    // Sets up one colour of each kind: 0 is unlocked by the opening itself, 1 holds a value other
    // than 1 and stays locked, 2 is unlocked. The presses then visit 1, 2, 1 and 0.
    menu.StoreInt("2", 1);
    menu.StoreInt("1", 2);  // anything but 1 is locked
    Open();
    menu.Press("RightButton");
    EXPECT_TRUE(AdButtonShows());
    EXPECT_FALSE(BoostersReachable());
    menu.Press("GoBustersButton");
    EXPECT_FALSE(Shows("BustersPanel")) << "the way to the boosters is shut on a locked colour";
    menu.Press("RightButton");
    EXPECT_FALSE(AdButtonShows()) << "colour 2 was unlocked before";
    EXPECT_TRUE(BoostersReachable());
    menu.Press("LeftButton");
    menu.Press("LeftButton");
    EXPECT_FALSE(AdButtonShows());
    EXPECT_TRUE(BoostersReachable());
}

TEST_F(ShopPanelTest, TheBoostersPanelAndTheColourPanelReplaceEachOther) {
    Open();
    menu.Press("GoBustersButton");
    EXPECT_TRUE(Shows("BustersPanel"));
    EXPECT_FALSE(Shows("ShopPanel"));
    menu.Press("BustersMenuButton");
    EXPECT_TRUE(Shows("ShopPanel"));
    EXPECT_FALSE(Shows("BustersPanel"));
}

TEST_F(ShopPanelTest, PlayingStoresTheColourShownAndOpensTheCityThroughTheConnectionScreen) {
    Open();
    // Index 0 is the colour shown after opening. Its alpha of 0.5 is chosen to differ from 1, so
    // the reload at the end can tell a dropped alpha from a stored one.
    shop().tornadoColors[0] = {0.2f, 0.4f, 0.6f, 0.5f};
    menu.Press("GoBustersButton");
    menu.Press("PlayButton");
    EXPECT_FLOAT_EQ(menu.StoredFloat("RColor"), 0.2f);
    EXPECT_FLOAT_EQ(menu.StoredFloat("GColor"), 0.4f);
    EXPECT_FLOAT_EQ(menu.StoredFloat("BColor"), 0.6f);
    EXPECT_FALSE(menu.IsStored("AColor"));
    EXPECT_FALSE(Shows("BustersPanel"));
    EXPECT_TRUE(Shows("ConnectingServer"));
    EXPECT_FALSE(menu.IsStored("RiseLvl")) << "a plain play starts no raised level";
    EXPECT_TRUE(menu.StepUntilScene("City"));
    // Counting the loads catches a connection screen that asks for the city twice, which the
    // active scene alone would not reveal.
    EXPECT_EQ(menu.cityLoads, 1);

    menu.Load("Shop");
    EXPECT_EQ(shop().ColorTornado(), Vec4(0.2f, 0.4f, 0.6f, 1)) << "alpha is not stored and reads as 1";
}

TEST_F(ShopPanelTest, AVideoForALockedColourUnlocksItForGood) {
    Open();
    menu.Press("RightButton");
    Offer("ButtonAds", "OK");
    EXPECT_TRUE(AdButtonShows()) << "nothing before the video pays";
    VideoPays();
    EXPECT_EQ(menu.StoredInt("1"), 1);
    EXPECT_FALSE(AdButtonShows());
    EXPECT_TRUE(BoostersReachable());
    menu.Load("Shop");
    // The reloaded shop starts at colour 0 again, so one step is needed to get back to colour 1.
    menu.Press("RightButton");
    EXPECT_FALSE(AdButtonShows()) << "kept for the next visit";
}

TEST_F(ShopPanelTest, TheRewardUnlocksTheColourItWasAskedForEvenAfterThePlayerSteppedOn) {
    Open();
    menu.Press("RightButton");
    menu.Press("RightButton");
    Offer("ButtonAds", "OK");  // colour 2
    // The question is closed and the video plays; had the player stepped on meanwhile (here
    // straight through the shop), the reward still belongs to colour 2.
    shop().NextColor();
    EXPECT_EQ(shop().colorIndex, 3);
    VideoPays();
    EXPECT_EQ(menu.StoredInt("2"), 1);
    EXPECT_FALSE(menu.IsStored("3")) << "the colour shown when the reward came stays locked";
    // The shop now shows colour 3, so refreshing the lock after the reward has to go by the colour
    // on show and not by the one just unlocked. One step left then finds colour 2 open.
    EXPECT_TRUE(AdButtonShows());
    EXPECT_FALSE(BoostersReachable());
    menu.Press("LeftButton");
    EXPECT_FALSE(AdButtonShows());
}

TEST_F(ShopPanelTest, ThreeRewardedBoosterVideosAddThreeAndTheReadOutShowsEach) {
    menu.StoreInt("LvlBoost", 2);
    Open();
    menu.Press("GoBustersButton");
    // The read-out takes its text in a frame after the panel is shown, hence the step.
    menu.Step();
    EXPECT_EQ(BoosterCountShown(), "Your boosters: 2");
    // From the stored 2, the rounds must read 3, 4 and 5. A finish panel left by one reward is
    // dismissed before the next offer.
    for (int i = 0; i < 3; ++i) {
        Offer("BusterButton", "OK");
        VideoPays();
        EXPECT_EQ(BoosterCountShown(), "Your boosters: " + std::to_string(3 + i));
        if (Shows("PanelFinish"))
            menu.Press("PanelFinish/OK");
    }
    EXPECT_EQ(menu.StoredInt("LvlBoost"), 5);
    EXPECT_EQ(shop().AddLvlBoost(), 5);
}

TEST_F(ShopPanelTest, TheBoosterReadOutSpeaksRussianAndFollowsTheExtraOffer) {
    menu.engine().App().Options().lang = "ru";
    Open();
    menu.Press("GoBustersButton");
    menu.Step();
    EXPECT_EQ(BoosterCountShown(), "Твои бустеры: 0");
    shop().AddLvlBoost(7);  // changed behind the read-out, as the extra offer's reward changes it
    // No button of the read-out was pressed, so it has to pick the new count up by itself within
    // one frame.
    menu.Step();
    EXPECT_EQ(BoosterCountShown(), "Твои бустеры: 7");
}

TEST_F(ShopPanelTest, TheStartLevelVideoStoresTheFlagAndOpensTheCityThroughTheConnectionScreen) {
    Open();
    menu.Press("GoBustersButton");
    Offer("StartWithLvl", "OK");
    EXPECT_FALSE(menu.IsStored("RiseLvl"));
    VideoPays();
    EXPECT_EQ(menu.StoredInt("RiseLvl"), 1);
    // The reward itself starts the match: PlayButton is not pressed in this test.
    EXPECT_TRUE(Shows("ConnectingServer"));
    EXPECT_TRUE(menu.StepUntilScene("City"));
    EXPECT_EQ(menu.cityLoads, 1);
}

TEST_F(ShopPanelTest, ARefusedOrUnfinishedVideoStoresNothingAndStartsNothing) {
    Open();
    menu.Press("RightButton");
    Offer("ButtonAds", "NO");
    EXPECT_FALSE(Shows("PanelQuestionRewardsAds"));
    Offer("ButtonAds", "OK");
    VideoClosedEarly();
    EXPECT_FALSE(menu.IsStored("1"));
    EXPECT_TRUE(AdButtonShows());
    // Goes back to colour 0 first, because the way to the boosters is shut while the locked colour
    // 1 shows.
    menu.Press("LeftButton");
    menu.Press("GoBustersButton");
    for (const char* offer : {"BusterButton", "StartWithLvl"}) {
        Offer(offer, "NO");
        Offer(offer, "OK");
        VideoClosedEarly();
    }
    EXPECT_FALSE(menu.IsStored("LvlBoost"));
    EXPECT_FALSE(menu.IsStored("RiseLvl"));
    EXPECT_FALSE(Shows("ConnectingServer"));
    // The extra steps give a wrongly started connection time to reach the city, which checking the
    // panel once would miss.
    menu.Step(300);
    EXPECT_EQ(menu.cityLoads, 0);
    EXPECT_EQ(menu.ActiveScene(), "Shop");
}

TEST_F(ShopPanelTest, RewardActionsAddBoostersAndStartTheMatchAtARaisedLevel) {
    Open();
    // Calls the reward actions directly, with no ad involved, so a failure here points at the
    // action and not at the video's events.
    shop().AddOneLvlBoost();
    EXPECT_EQ(menu.StoredInt("LvlBoost"), 1);
    shop().PlayWithRiseLvl();
    EXPECT_EQ(menu.StoredInt("RiseLvl"), 1);
    EXPECT_TRUE(Shows("ConnectingServer"));
    EXPECT_TRUE(menu.StepUntilScene("City"));
}

TEST_F(ShopPanelTest, TheMenuButtonReturnsToTheMenu) {
    Open();
    menu.Press("MenuButton");
    EXPECT_TRUE(menu.StepUntilScene("Menu", 2));
    EXPECT_EQ(menu.cityLoads, 0);
}

TEST_F(ShopPanelTest, ThePlusButtonOpensTheOfferOnceAndLeavesAnOpenOneAlone) {
    Open();
    EXPECT_FALSE(Shows("PlusPanelQuest"));
    menu.Press("PlusQuest");
    EXPECT_TRUE(Shows("PlusPanelQuest"));
    // Capture starts after the first press, so the count covers the second press alone.
    engine::LogCapture log;
    menu.Press("PlusQuest");
    EXPECT_TRUE(Shows("PlusPanelQuest"));
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(ShopPanelTest, TheFirstLiveShopStaysRegisteredAndAReloadedSceneRegistersItsOwn) {
    Open();
    ShopPanel* first = ShopPanel::singleton.Get();
    ASSERT_NE(first, nullptr);
    auto& second = engine::GameObject::Create("SecondShop").AddComponent<ShopPanel>();
    // The later component must not take the registration over while the first one is alive.
    EXPECT_EQ(ShopPanel::singleton.Get(), first);
    EXPECT_NE(&second, first);
    menu.Load("Shop");
    ASSERT_TRUE(ShopPanel::singleton);
    // The reload has destroyed the second shop along with its scene, so only its address is used
    // here. The name "Canvas" below shows that the new registration is the scene's own shop.
    EXPECT_NE(ShopPanel::singleton.Get(), &second) << "the old scene's shops are gone";
    EXPECT_EQ(ShopPanel::singleton->gameObject().name, "Canvas");
}

TEST_F(ShopPanelTest, AnEmptyColourListIsBadSceneContentAndNeverReadOutOfRange) {
    Open();
    shop().tornadoColors.clear();
    engine::LogCapture log;
    menu.Press("RightButton");
    menu.Press("LeftButton");
    shop().Play();
    // Two steps and one Play should give at least three errors. A list of size 0 has no valid
    // index to wrap to, so each action has to report and return, and Play must do so before the
    // connection screen opens.
    EXPECT_GE(log.CountErrors(), 3);
    EXPECT_FALSE(Shows("ConnectingServer"));
}

}  // namespace

namespace {

// The extra booster offer placed in the shop: its video plays at once, without the question.
class PlusOfferTest : public ShopPanelTest {
protected:
    void OpenOffer() {
        Open();
        menu.Press("PlusQuest");
        ASSERT_TRUE(Shows("PlusPanelQuest"));
        menu.Step();  // the offer starts when first shown
    }
    // Takes the place of Offer here: the press leads straight to the video, with no answer to
    // give. The outcome still has to come from VideoPays or VideoClosedEarly.
    void Yes() {
        ads.network.rewarded.loaded = true;
        menu.Press("YesButton");
        menu.Step(20);
        EXPECT_FALSE(Shows("PanelQuestionRewardsAds")) << "the offer asks nothing more";
    }
};

TEST_F(PlusOfferTest, EachPaidVideoAddsOneBoosterAndClosesTheOffer) {
    OpenOffer();
    for (int i = 0; i < 2; ++i) {
        // In the first round the offer is still open from OpenOffer; in the second the paid video
        // has closed it, so it is opened again.
        if (!Shows("PlusPanelQuest"))
            menu.Press("PlusQuest");
        menu.Step();
        Yes();
        EXPECT_TRUE(Shows("PlusPanelQuest")) << "open until the video pays";
        VideoPays();
        EXPECT_FALSE(Shows("PlusPanelQuest"));
        if (Shows("PanelFinish"))
            menu.Press("PanelFinish/OK");
    }
    EXPECT_EQ(menu.StoredInt("LvlBoost"), 2);
    EXPECT_EQ(shop().AddLvlBoost(), 2);
}

TEST_F(PlusOfferTest, NoClosesItAndAnUnfinishedVideoLeavesItOpenAndTheCountAsItWas) {
    OpenOffer();
    Yes();
    VideoClosedEarly();
    EXPECT_TRUE(Shows("PlusPanelQuest"));
    EXPECT_FALSE(menu.IsStored("LvlBoost"));
    menu.Press("NoButton");
    EXPECT_FALSE(Shows("PlusPanelQuest"));
    EXPECT_FALSE(menu.IsStored("LvlBoost"));
}

TEST_F(PlusOfferTest, WithoutALiveShopTheRewardChangesNothingAndTheOfferStaysOpen) {
    OpenOffer();
    Yes();
    // The shop goes after the video was asked for but before it pays, so the reward arrives with
    // nobody to credit.
    engine::Destroy(shop());
    // The step lets the destruction take effect; the check after it makes sure that the reward
    // really meets an empty registration.
    menu.Step();
    ASSERT_FALSE(ShopPanel::singleton);
    engine::LogCapture log;
    VideoPays();
    // Exactly one error: the lost reward is reported, and not repeated over the 20 frames that
    // VideoPays steps.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(Shows("PlusPanelQuest"));
    EXPECT_FALSE(menu.IsStored("LvlBoost"));
}

}  // namespace
