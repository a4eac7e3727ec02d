// The simulated ad network behaves as a vendor's would: loads finish later on the SDK's own
// thread and some fail, shown ads are used up, the rewarded video pays only when watched to its
// end, the game stands still under a full-screen ad, and the banner keeps its strip free.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/BannerStrip.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAdOverlay.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardedVideoAd.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SimulatedAdSettings;
using testing_support::EngineFixture;

// Parse reports failure through the text it returns, empty meaning success, and writes what it
// read into the settings passed in. A refused row expects the defaults in each field, so a bad
// value must not be stored before it is rejected: "fill=1.2" has to leave `fill` as it was, not at
// 1.2 or clamped to 1.
TEST(SimulatedAdSettings, ReadsTheAdsFlag) {
    struct Case {
        const char* text;
        bool ok;
        bool enabled;
        double fill;
        double delay;
        float video;
    };
    // Expected values are taken from a default-built object rather than written out, so changing a
    // default doesn't break the rows that only check that it was kept.
    const SimulatedAdSettings d;
    const Case cases[] = {
        {"off", true, false, 0, d.delaySeconds, d.videoSeconds},
        {"fill=0.8,delay=1.5,video=5", true, true, 0.8, 1.5, 5},
        {"video=3", true, true, d.fill, d.delaySeconds, 3},  // the rest keep their defaults
        {"fill=0,delay=0", true, true, 0, 0, d.videoSeconds},
        {"fill=1.2", false, true, d.fill, d.delaySeconds, d.videoSeconds},
        {"video=0", false, true, d.fill, d.delaySeconds, d.videoSeconds},  // a video that pays at once is no video
        {"delay=-1", false, true, d.fill, d.delaySeconds, d.videoSeconds},
        {"speed=2", false, true, d.fill, d.delaySeconds, d.videoSeconds},
        {"fill", false, true, d.fill, d.delaySeconds, d.videoSeconds},
        {"fill=x", false, true, d.fill, d.delaySeconds, d.videoSeconds},
        {"", false, true, d.fill, d.delaySeconds, d.videoSeconds},
    };
    for (const Case& c : cases) {
        // Built afresh for each row; otherwise values from "fill=0.8,delay=1.5,video=5" would
        // still be there when "video=3" is checked for defaults.
        SimulatedAdSettings settings;
        const std::string error = SimulatedAdSettings::Parse(c.text, settings);
        EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
        EXPECT_EQ(settings.enabled, c.enabled) << c.text;
        EXPECT_DOUBLE_EQ(settings.fill, c.fill) << c.text;
        EXPECT_DOUBLE_EQ(settings.delaySeconds, c.delay) << c.text;
        EXPECT_FLOAT_EQ(settings.videoSeconds, c.video) << c.text;
    }
}

// Events as the SDK raised them, with the thread they came on.
struct Heard {
    // Guards `events` and `threads`, since handlers run on the SDK's thread while the test reads.
    // The two lists grow together under one lock, so index i in both means the same event.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    template <typename Data>
    void Listen(engine::SdkEvent<Data>& event, std::string name) {
        // The handler keeps its own copy of `name` but only a pointer to this object, so the Heard
        // must stay alive for as long as the event can still be raised.
        event.Add([this, name](engine::AdSender, const Data&) {
            const std::lock_guard lock(mutex);
            events.push_back(name);
            threads.push_back(std::this_thread::get_id());
        });
    }
    std::vector<std::string> Events() {
        // Returns a copy made under the lock, so a caller can compare the list while further
        // events are still arriving.
        const std::lock_guard lock(mutex);
        return events;
    }
    // Waits (real time, up to two seconds) until `count` events have come.
    bool WaitFor(size_t count) {
        // 400 tries of 5 ms make the two seconds. The lock is held only inside Events(), not
        // during the sleep, so handlers can get in between tries. More events than `count` also
        // pass, which is why callers compare the whole list afterwards when an extra event would
        // be wrong.
        for (int i = 0; i < 400; ++i) {
            if (Events().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

SimulatedAdSettings Quick(double fill = 1, float video = 1) {
    SimulatedAdSettings settings;
    settings.fill = fill;
    // Short enough to finish well within the two seconds of Heard::WaitFor, yet long enough that a
    // check made right after LoadAd still finds nothing loaded.
    settings.delaySeconds = 0.05;
    settings.videoSeconds = video;
    return settings;
}

TEST(SimulatedAdNetwork, LoadsFinishLaterOnTheSdksThread) {
    engine::SimulatedAdNetwork network(Quick());
    Heard heard;
    auto& video = network.RewardedVideo();
    heard.Listen(video.OnAdLoaded, "loaded");
    video.LoadAd({}, "unit");
    video.LoadAd({}, "unit");  // the same request while the first is in progress
    EXPECT_FALSE(video.IsLoaded()) << "a load takes its time";
    ASSERT_TRUE(heard.WaitFor(1));
    // More than twice the 50 ms load delay, so if the second LoadAd had started a load of its own,
    // its "loaded" would be in the list by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(heard.Events(), std::vector<std::string>{"loaded"});
    EXPECT_TRUE(video.IsLoaded());
    EXPECT_NE(heard.threads[0], std::this_thread::get_id());
}

// Each load ends in exactly one of the two events, so 40 events mean that all 40 loads are over
// and IsLoaded can be counted.
TEST(SimulatedAdNetwork, FailsLoadsWithNoFillAtItsRate) {
    struct Case {
        double fill;
        int expectedLoaded;  // of 40 loads
        int tolerance;
    };
    // At fill 0.5 anything from 10 to 30 loaded passes. For 40 independent even draws the standard
    // deviation is about 3.2, so the tolerance is over three of them and chance alone rarely fails
    // the test. At 0 and 1 the outcome is certain and no tolerance is given.
    const Case cases[] = {{0, 0, 0}, {1, 40, 0}, {0.5, 20, 10}};
    for (const Case& c : cases) {
        engine::SimulatedAdNetwork network(Quick(c.fill));
        Heard heard;
        // Holds the ads until the end of the round: their loads finish after the loop has moved
        // on, and each is asked afterwards whether it loaded.
        std::vector<std::unique_ptr<engine::InterstitialAd>> ads;
        std::string message;
        for (int i = 0; i < 40; ++i) {
            ads.push_back(network.CreateInterstitial("unit"));
            heard.Listen(ads.back()->OnAdLoaded, "loaded");
            heard.Listen(ads.back()->OnAdFailedToLoad, "failed");
            ads.back()->OnAdFailedToLoad.Add([&](engine::AdSender, const engine::AdFailedEventData& data) {
                // Borrows the mutex of `heard` because this handler writes `message` from the
                // SDK's thread too.
                const std::lock_guard lock(heard.mutex);
                message = data.message;
            });
            ads.back()->LoadAd({});
        }
        ASSERT_TRUE(heard.WaitFor(40)) << c.fill;
        int loaded = 0;
        for (const auto& ad : ads)
            loaded += ad->IsLoaded() ? 1 : 0;
        EXPECT_NEAR(loaded, c.expectedLoaded, c.tolerance) << "fill " << c.fill;
        // With fill 1 nothing fails and `message` stays empty. At 0.5 the check above has already
        // shown that at least 10 loads failed.
        if (c.fill < 1) {
            EXPECT_EQ(message, "No fill");
        }
    }
}

TEST(SimulatedAdNetwork, OffServesNothingAndDrawsNoBanner) {
    EngineFixture engine;
    SimulatedAdSettings off = SimulatedAdSettings::Off();
    // Replaces only the delay, so the failures come quickly. A network that is off still answers a
    // load with a failure event instead of staying silent, and the game can rely on that answer.
    off.delaySeconds = 0.05;
    engine::SimulatedAdNetwork network(off);
    Heard heard;
    auto banner = network.CreateBanner("unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    heard.Listen(banner->OnAdFailedToLoad, "banner failed");
    heard.Listen(network.RewardedVideo().OnAdFailedToLoad, "video failed");
    banner->LoadAd({});
    network.RewardedVideo().LoadAd({}, "unit");
    ASSERT_TRUE(heard.WaitFor(2));
    // Gives a strip frames in which to appear before its absence is checked.
    engine.Step(3);
    EXPECT_FALSE(network.RewardedVideo().IsLoaded());
    EXPECT_EQ(engine::FindObjectOfType<engine::BannerStrip>(), nullptr);
    EXPECT_EQ(engine::UiSystem::ReservedBottom(), 0);
}

// A loaded video on a network whose video lasts one second; 50 frames are one second.
struct LoadedVideo {
    // Declared before `network`, so the engine is built first and destroyed last, and the network
    // never outlives it.
    EngineFixture engine{0.02f};
    engine::SimulatedAdNetwork network{Quick(1, 1)};
    Heard heard;

    LoadedVideo() {
        auto& video = network.RewardedVideo();
        heard.Listen(video.OnAdLoaded, "loaded");
        for (const char* name : {"opening", "started", "closed"})
            heard.Listen(name == std::string("opening")   ? video.OnAdOpening
                         : name == std::string("started") ? video.OnAdStarted
                                                          : video.OnAdClosed,
                         name);
        heard.Listen(video.OnAdRewarded, "rewarded");
        video.LoadAd({}, "unit");
        // Tests built on this start with "loaded" already heard, so their WaitFor counts include
        // it. EXPECT is used because gtest's ASSERT macros return from the function and don't
        // compile in a constructor.
        EXPECT_TRUE(heard.WaitFor(1));
        engine.Load("Game", [](engine::Scene&) {});
    }
    // Looked up afresh at each call because the overlay is gone a frame after it closes; null when
    // no ad is up.
    engine::FullScreenAdOverlay* Overlay() { return engine::FindObjectOfType<engine::FullScreenAdOverlay>(); }
};

TEST(SimulatedAdNetwork, AVideoWatchedToTheEndPaysThenClosesAndIsUsedUp) {
    LoadedVideo test;
    auto& video = test.network.RewardedVideo();
    video.Show();
    EXPECT_FALSE(video.IsLoaded()) << "a shown video is used up";
    ASSERT_NE(test.Overlay(), nullptr);
    EXPECT_TRUE(test.Overlay()->closable()) << "the close button works from the first second";
    // 25 frames are 0.5 s, half of the video: it has opened and started but must not have paid.
    test.engine.Step(25);
    EXPECT_TRUE(test.heard.WaitFor(3));
    EXPECT_EQ(test.heard.Events(), (std::vector<std::string>{"loaded", "opening", "started"}));
    // 55 frames in all, 1.1 s, take the video past its end. The overlay stays up until Close, so
    // the reward comes before "closed".
    test.engine.Step(30);
    EXPECT_TRUE(test.Overlay()->watched());
    ASSERT_TRUE(test.heard.WaitFor(4));
    test.Overlay()->Close();
    ASSERT_TRUE(test.heard.WaitFor(5));
    EXPECT_EQ(test.heard.Events(), (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    test.engine.Step();
    EXPECT_EQ(test.Overlay(), nullptr);
    video.Show();
    EXPECT_EQ(test.Overlay(), nullptr) << "nothing to show until the next load";
}

TEST(SimulatedAdNetwork, AVideoClosedEarlyOnlyCloses) {
    LoadedVideo test;
    test.network.RewardedVideo().Show();
    test.engine.Step(40);  // 0.8 of its second
    test.Overlay()->Close();
    ASSERT_TRUE(test.heard.WaitFor(4));
    // Real time for a wrongly raised reward to arrive before the list is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(test.heard.Events(), (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
    // Two more seconds of frames, far past the video's end, would bring the reward if a closed ad
    // went on counting.
    test.engine.Step(100);
    EXPECT_EQ(test.heard.Events().size(), 4u) << "no reward once closed";
}

TEST(SimulatedAdNetwork, AFullScreenAdStopsGameTimeAndInputButNotRealTime) {
    LoadedVideo test;
    test.engine.Step();
    const float gameTime = engine::Time::time();
    test.network.RewardedVideo().Show();
    // Pressed under the ad and never released in this test. The press must be remembered though
    // the game can't see it, as the check after the close expects the key to read as held.
    engine::Input::InjectKey(engine::Key::W, true);
    test.engine.Step(20);
    EXPECT_FLOAT_EQ(engine::Time::time(), gameTime);
    EXPECT_EQ(engine::Time::deltaTime(), 0);
    // Unscaled time has to go on: deltaTime is 0 here, and an ad counting by it would never reach
    // its end.
    EXPECT_GT(engine::Time::unscaledDeltaTime(), 0);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W)) << "the game reads no keys under the ad";
    EXPECT_EQ(engine::Input::GetAxis("Vertical"), 0);
    test.Overlay()->Close();
    test.engine.Step(2);
    EXPECT_GT(engine::Time::time(), gameTime);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::W)) << "a key still held reads held again";
    EXPECT_FALSE(engine::Time::paused());
}

TEST(SimulatedAdNetwork, AnInterstitialClosesOnlyAfterTwoSeconds) {
    EngineFixture engine{0.02f};
    engine::SimulatedAdNetwork network(Quick());
    Heard heard;
    auto page = network.CreateInterstitial("unit");
    heard.Listen(page->OnAdLoaded, "loaded");
    heard.Listen(page->OnAdClosed, "closed");
    page->LoadAd({});
    ASSERT_TRUE(heard.WaitFor(1));
    engine.Load("Game", [](engine::Scene&) {});
    page->Show();
    auto* overlay = engine::FindObjectOfType<engine::FullScreenAdOverlay>();
    ASSERT_NE(overlay, nullptr);
    // 90 frames are 1.8 s, so this Close must be ignored. One frame and then 15 more make 106
    // frames, 2.12 s, and the second Close works.
    engine.Step(90);
    overlay->Close();
    engine.Step();
    EXPECT_NE(engine::FindObjectOfType<engine::FullScreenAdOverlay>(), nullptr) << "still locked at 1.8 s";
    engine.Step(15);
    overlay->Close();
    ASSERT_TRUE(heard.WaitFor(2));
    engine.Step();
    EXPECT_EQ(engine::FindObjectOfType<engine::FullScreenAdOverlay>(), nullptr);
    EXPECT_FALSE(page->IsLoaded());
}

TEST(SimulatedAdNetwork, TheBannerKeepsItsStripFreeOfTheGamesCanvases) {
    EngineFixture engine{0.02f};
    engine::SimulatedAdNetwork network(Quick());
    engine.Load("Game", [](engine::Scene&) { engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>(); });
    auto banner = network.CreateBanner("unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    Heard heard;
    heard.Listen(banner->OnAdLoaded, "loaded");
    banner->LoadAd({});
    engine.Step();
    auto* strip = engine::FindObjectOfType<engine::BannerStrip>();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->showing()) << "blank until the ad arrives";
    ASSERT_TRUE(heard.WaitFor(1));
    // The loaded event comes on the SDK's thread; the strip is expected to show the ad by the end
    // of the next frame.
    engine.Step();
    EXPECT_TRUE(strip->showing());
    const engine::Vec2 screen = engine::UiSystem::ScreenSize();
    const float height = engine::BannerStrip::HeightFor(screen);
    EXPECT_FLOAT_EQ(engine::UiSystem::ReservedBottom(), height);
    auto* game = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
    // The area is x, y, width, height with y measured from the bottom: the canvas starts above the
    // strip and loses the strip's height. After Destroy and one frame it covers the whole screen
    // again.
    EXPECT_EQ(game->ScreenArea(), engine::Vec4(0, height, screen.x, screen.y - height));
    banner->Destroy();
    engine.Step();
    EXPECT_EQ(engine::FindObjectOfType<engine::BannerStrip>(), nullptr);
    EXPECT_EQ(engine::UiSystem::ReservedBottom(), 0);
    EXPECT_EQ(game->ScreenArea(), engine::Vec4(0, 0, screen.x, screen.y));
}

// What the text of that name under `root` (the banner's strip when not given) reads.
std::string TextNamed(const std::string& name, const engine::GameObject* root = nullptr) {
    // The default root needs a strip to exist already; there is no check for null here.
    if (!root)
        root = &engine::FindObjectOfType<engine::BannerStrip>()->gameObject();
    for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>(true))
        if (text->gameObject().name == name)
            return text->text();
    return "<no text " + name + ">";
}

// The banner stays up across every scene while the player may switch the game's language in
// the menu's settings or on the pause panel: its badge and house ad follow at once, and a video
// shown afterwards advertises in the language then in force.
TEST(SimulatedAdNetwork, TheBannerAndTheVideoSpeakTheLanguageInForce) {
    EngineFixture engine{0.02f};
    engine.App().Options().lang = "ru";
    SimulatedAdSettings settings = Quick();
    settings.houseAdRussian = "Город ждёт";
    settings.houseAd = "The city awaits";
    engine::SimulatedAdNetwork network(settings);
    engine.Load("Game", [](engine::Scene&) {});
    auto banner = network.CreateBanner("unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    Heard heard;
    heard.Listen(banner->OnAdLoaded, "loaded");
    heard.Listen(network.RewardedVideo().OnAdLoaded, "video loaded");
    banner->LoadAd({});
    network.RewardedVideo().LoadAd({}, "unit");
    ASSERT_TRUE(heard.WaitFor(2));
    const auto words = [](const char* name) { return TextNamed(name); };
    struct Case {
        const char* chosen;  // the player's choice in the settings; empty: the system's (here "ru")
        const char* badge;
        const char* houseAd;
    };
    // The order matters: the last row, "other", stays in force after the loop, so the video shown
    // then must advertise in English although the system's language is "ru".
    const Case cases[] = {
        {"", "Реклама", "Город ждёт"},
        {"en", "Ad", "The city awaits"},
        {"ru", "Реклама", "Город ждёт"},
        {"other", "Ad", "The city awaits"},
    };
    for (const Case& c : cases) {
        engine.App().Options().chosenLang = c.chosen;
        // One frame is all the banner gets to follow the change; it is neither loaded again nor
        // created anew between rows.
        engine.Step();
        ASSERT_TRUE(engine::FindObjectOfType<engine::BannerStrip>()->showing());
        EXPECT_EQ(words("Label"), c.badge) << "chosen '" << c.chosen << "'";
        EXPECT_EQ(words("HouseAd"), c.houseAd) << "chosen '" << c.chosen << "'";
    }
    network.RewardedVideo().Show();
    ASSERT_NE(engine::FindObjectOfType<engine::FullScreenAdOverlay>(), nullptr);
    EXPECT_EQ(TextNamed("AdHouseAd", &engine::FindObjectOfType<engine::FullScreenAdOverlay>()->gameObject()),
              "The city awaits");
}

// Without a Russian text the one house ad serves every language.
TEST(SimulatedAdNetwork, AHouseAdWithoutARussianTextShowsInEveryLanguage) {
    EngineFixture engine{0.02f};
    engine.App().Options().lang = "ru";
    SimulatedAdSettings settings = Quick();
    settings.houseAd = "Whirlwind";
    engine::SimulatedAdNetwork network(settings);
    engine.Load("Game", [](engine::Scene&) {});
    auto banner = network.CreateBanner("unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
    banner->LoadAd({});
    // The load isn't waited for: the house ad's text can be read from the strip whether or not the
    // ad has arrived.
    engine.Step();
    EXPECT_EQ(TextNamed("HouseAd"), "Whirlwind");
}

TEST(BannerStrip, HeightSuitsTheScreen) {
    // The three results fit 8% of the screen's height held between 40 and 150: 960 gives 76.8, 400
    // would give 32 and is raised to 40, 3200 would give 256 and is cut to 150.
    EXPECT_FLOAT_EQ(engine::BannerStrip::HeightFor({540, 960}), 76.8f);
    EXPECT_FLOAT_EQ(engine::BannerStrip::HeightFor({320, 400}), 40);     // never thinner than a finger's tip
    EXPECT_FLOAT_EQ(engine::BannerStrip::HeightFor({1440, 3200}), 150);  // never a third of a tablet
}

}  // namespace
