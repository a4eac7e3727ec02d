// The extra-booster offer as a player meets it in the shop: a watched video adds one stored
// booster and closes the offer; no, a video closed early, or no shop at all add nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/PlusLifePanel.h"
#include "menus/ShopPanel.h"
#include "services/AdmobBackground.h"
#include "services/AdsManager.h"
#include "services/SaveManager.h"
#include "support/EngineFixture.h"
#include "support/FakeAdNetwork.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using engine::GameObject;

// The new object has its rect and image before the Button is added. The returned reference is good
// only as long as that object lives.
engine::Button& AddButton(const char* name) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
}

// Members are built top to bottom and destroyed in reverse: the store and the ad network exist
// before the engine loads a scene and outlast it when the test ends.
struct Offer {
    testing_support::StoreFixture store;
    testing_support::FakeAdNetworkScope ads;
    testing_support::EngineFixture engine{0.02f};
    PlusLifePanel* panel = nullptr;

    // Builds the smallest scene that can make the offer, with the shop as the only optional part.
    // The panel's buttons are wired by hand, and one step runs before the test touches them.
    explicit Offer(bool withShop) {
        engine.Load("Shop", [this, withShop](engine::Scene&) {
            GameObject::Create("SaveManager").AddComponent<SaveManager>().nameProject = "Offer";
            GameObject::Create("AdmobBackground").AddComponent<AdmobBackground>();
            GameObject::Create("AdsManager").AddComponent<AdsManager>();  // no loading or finish panel
            if (withShop)
                GameObject::Create("ShopPanel").AddComponent<ShopPanel>();
            panel = &GameObject::Create("PlusPanelQuest").AddComponent<PlusLifePanel>();
            panel->yesButton = &AddButton("Yes");
            panel->NoButton = &AddButton("No");
        });
        engine.Step();
    }
    bool Open() const { return panel->gameObject().activeSelf(); }
    // The key begins with the project name given to SaveManager above. A missing key reads as 0,
    // the same as a stored zero.
    int Stored() const { return engine::SettingsStore::Shared().GetInt("OfferLvlBoost", 0); }
    // The video is marked loaded before the click, so the click finds one ready to show.
    void Yes() {
        ads.network.rewarded.loaded = true;
        panel->yesButton->onClick.Invoke();
        engine.Step();
    }
    // Raises the events on another thread, the reward before the close. The thread is joined
    // before the step, so both events are in by the time the engine's frame runs and the tests
    // look at the result.
    void FromSdk(bool pays) {
        std::thread sdk([this, pays] {
            auto& video = ads.network.rewarded;
            if (pays)
                video.OnAdRewarded.Raise(&video, {"reward", 1});
            video.OnAdClosed.Raise(&video, {});
        });
        sdk.join();
        engine.Step();
    }
};

TEST(PlusLifePanel, AWatchedVideoAddsOneStoredBoosterEachTimeAndClosesTheOffer) {
    Offer offer(/*withShop=*/true);
    offer.Yes();
    EXPECT_EQ(offer.ads.network.rewarded.shows, 1);
    EXPECT_TRUE(offer.Open()) << "open until the video pays";
    offer.FromSdk(/*pays=*/true);
    EXPECT_EQ(ShopPanel::singleton->AddLvlBoost(), 1);
    EXPECT_EQ(offer.Stored(), 1);
    EXPECT_FALSE(offer.Open());
    // The paid video closed the offer, so it is reopened by hand for the second round.
    offer.panel->gameObject().SetActive(true);
    offer.Yes();
    offer.FromSdk(true);
    EXPECT_EQ(offer.Stored(), 2) << "two rewarded offers add two";
}

TEST(PlusLifePanel, NoOrAVideoClosedEarlyAddsNothing) {
    Offer offer(true);
    offer.Yes();
    // Only the close event arrives, with no reward ahead of it.
    offer.FromSdk(/*pays=*/false);
    EXPECT_EQ(offer.Stored(), 0);
    EXPECT_TRUE(offer.Open()) << "a video that does not pay leaves the offer open";
    // The click closes the offer at once; no step is needed before the check.
    offer.panel->NoButton->onClick.Invoke();
    EXPECT_FALSE(offer.Open());
    EXPECT_EQ(offer.Stored(), 0);
}

TEST(PlusLifePanel, WithoutAShopTheRewardEndsBeforeItChangesAnything) {
    Offer offer(/*withShop=*/false);
    // Starts after the scene is built, so it holds only what the click and the reward log.
    engine::LogCapture log;
    offer.Yes();
    offer.FromSdk(true);
    EXPECT_EQ(offer.Stored(), 0);
    // The reward stopped before the closing step too, so the offer stays on screen.
    EXPECT_TRUE(offer.Open());
    EXPECT_TRUE(log.Contains("no shop"));
}

}  // namespace
