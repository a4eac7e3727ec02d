// The ad service as the ad flow and a player rely on it: the SDK started once per run, the
// banner, the loads kept up by a poll on real time, and every SDK event raised on the main
// thread in the order the SDK sent it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "services/AdmobBackground.h"
#include "services/AnalyticsBackground.h"
#include "support/EngineFixture.h"
#include "support/FakeAdNetwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::EngineFixture;
using testing_support::FakeAdNetworkScope;

// An optional keeps an absent identifier apart from an empty one. The cases below fill this struct
// by position, so the order of the fields (app, interstitial, rewarded, banner) matters.
struct Identifiers {
    std::optional<std::string> appId = "app";
    std::optional<std::string> interstitial = "page";
    std::optional<std::string> rewarded = "video";
    std::optional<std::string> banner = "strip";
};

// The service alone in a scene, over a fake network; 50 frames are one second.
struct AdService {
    // Declared before the engine, so the fake network is in place before the service can start and
    // goes away only after the engine has been torn down.
    FakeAdNetworkScope ads;
    EngineFixture engine{0.02f};

    // The fields are set while the scene is being built, before the service's first frame. Tests
    // therefore call Step() once after this before they expect requests. The result comes from the
    // singleton, not from the object just created, and those two differ when a second copy is
    // loaded.
    AdmobBackground& Load(const Identifiers& ids = {}, bool banner = true, const std::string& scene = "Ads") {
        engine.Load(scene, [ids, banner](engine::Scene&) {
            auto& service = engine::GameObject::Create("AdmobBackground").AddComponent<AdmobBackground>();
            service.appId = ids.appId;
            service.adUnitIdInterstitial = ids.interstitial;
            service.adUnitIdRewarded = ids.rewarded;
            service.adUnitIdBanner = ids.banner;
            service.loadBannerOnStart = banner;
        });
        return Singleton<AdmobBackground>::Instance();
    }
};

TEST(AdService, PollsTheRewardedVideoEveryHalfSecondOfRealTimeAlsoWithTheGameStopped) {
    AdService test;
    // Stopped before the scene loads, so start-up as well as polling has to manage without game
    // time.
    engine::Time::timeScale(0);
    AdmobBackground& service = test.Load();
    test.engine.Step();  // start-up: the first request of each
    EXPECT_EQ(test.ads.network.rewarded.loads, 1);
    test.engine.Step(500);  // ten seconds of real time, none of game time
    // 500 frames of 0.02 s are ten seconds, so 20 polls at half a second each, plus the request at
    // start-up, make 21. The margin of one covers a poll that falls on the edge.
    EXPECT_NEAR(test.ads.network.rewarded.loads, 21, 1);
    EXPECT_FALSE(service.IsReadyRewardedAds());
    EXPECT_EQ(test.ads.network.rewarded.lastAdUnit, "video");

    // Only the state is set and no event is raised, so the service has to ask the video itself
    // whether it is loaded.
    test.ads.network.rewarded.loaded = true;
    const int loadsWhenLoaded = test.ads.network.rewarded.loads;
    test.engine.Step(100);
    EXPECT_EQ(test.ads.network.rewarded.loads, loadsWhenLoaded) << "a loaded video is not asked for again";
    EXPECT_TRUE(service.IsReadyRewardedAds());
    service.ShowRewardedAds();
    EXPECT_EQ(test.ads.network.rewarded.shows, 1);
    // 26 frames are 0.52 s, just over one interval, so a poll falls within them wherever the show
    // came between two polls.
    test.engine.Step(26);
    EXPECT_EQ(test.ads.network.rewarded.loads, loadsWhenLoaded + 1) << "a shown video is loaded again within 0.5 s";
    // The scale is set for the whole engine, not for this service, so it is put back before the
    // test ends.
    engine::Time::timeScale(1);
}

// The rewarded video is one object that is loaded again and again, whereas each new interstitial
// is a new object. The test takes one through a failed load and the next through a load and a
// show; after each the poll must make a successor, but never while a load is running.
TEST(AdService, ReplacesTheInterstitialOnlyOnceItsLoadHasEnded) {
    AdService test;
    AdmobBackground& service = test.Load();
    test.engine.Step();
    ASSERT_EQ(test.ads.network.interstitials.size(), 1u);
    // Two seconds, about four polls, and none of them may drop the request that is still running.
    test.engine.Step(100);
    EXPECT_EQ(test.ads.network.interstitials.size(), 1u) << "a load in flight is left to finish";
    EXPECT_FALSE(service.IsReadyPageAds());
    service.ShowPageAds();  // still loading: shows nothing, raises nothing
    EXPECT_EQ(test.ads.network.interstitials.back()->shows, 0);

    auto* first = test.ads.network.interstitials.back();
    first->OnAdFailedToLoad.Raise(first, {"No fill"});
    // 30 frames are 0.6 s, enough for one poll after the failure.
    test.engine.Step(30);
    ASSERT_EQ(test.ads.network.interstitials.size(), 2u) << "a failed load is asked again within 0.5 s";
    // By now the pointer may lead to a released object, so it is only handed over for the question
    // and not dereferenced here.
    EXPECT_TRUE(test.ads.network.WasDestroyed(first)) << "the replaced interstitial is released";

    auto* second = test.ads.network.interstitials.back();
    // In the fake the state and the event are separate, so the test sets one and raises the other,
    // as the end of a real load would do both.
    second->loaded = true;
    second->OnAdLoaded.Raise(second, {});
    test.engine.Step(30);
    EXPECT_TRUE(service.IsReadyPageAds());
    service.ShowPageAds();
    EXPECT_EQ(second->shows, 1);
    test.engine.Step(30);
    EXPECT_EQ(test.ads.network.interstitials.size(), 3u) << "a shown interstitial is replaced";
}

TEST(AdService, LogsEachEmptyIdentifierAndStartsAnyway) {
    struct Case {
        Identifiers ids;
        std::vector<std::string> errors;
    };
    Identifiers absent{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    Identifiers allEmpty{"", "", "", ""};
    Identifiers emptyApp;
    emptyApp.appId = "";
    Identifiers emptyRewarded;
    emptyRewarded.rewarded = "";
    Identifiers emptyPageAndBanner;
    emptyPageAndBanner.interstitial = "";
    emptyPageAndBanner.banner = "";
    const Case cases[] = {
        {Identifiers{}, {}},
        {absent, {}},  // an absent value is not an empty text
        {emptyApp, {"appId is empty"}},
        {emptyRewarded, {"adUnitIdRewarded is empty"}},
        {emptyPageAndBanner, {"adUnitIdInterstitial is empty", "adUnitIdBanner is empty"}},
        {allEmpty,
         {"appId is empty", "adUnitIdInterstitial is empty", "adUnitIdRewarded is empty", "adUnitIdBanner is empty"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new network and engine, so the counts below start from zero. The log
        // capture opens before the load and so misses no error of the start-up.
        AdService test;
        engine::LogCapture log;
        test.Load(c.ids);
        test.engine.Step();
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error)
                errors.push_back(line.text);
        // Compares the whole list: a missing error, an extra one or a different order fails the
        // case.
        EXPECT_EQ(errors, c.errors);
        ASSERT_EQ(test.ads.network.initialized.size(), 1u);
        // An absent app identifier reaches the network as empty text, just like an empty one; only
        // the error in the log tells them apart.
        EXPECT_EQ(test.ads.network.initialized[0], c.ids.appId.value_or(""));
        EXPECT_EQ(test.ads.network.banners.size(), 1u);
        EXPECT_EQ(test.ads.network.rewarded.loads, 1);
    }
}

TEST(AdService, WithoutTheBannerOnStartShowsNoneAndItsRelaysNeverFire) {
    AdService test;
    AdmobBackground& service = test.Load({}, /*banner=*/false);
    int relayed = 0;
    service.BannerEventLoaded.AddListener([&](engine::AdSender, const engine::AdEventData&) { ++relayed; });
    // 1.2 s, long enough for the polls to have run, so the missing banner is not merely late. The
    // interstitial checked at the end shows that the service did start.
    test.engine.Step(60);
    EXPECT_TRUE(test.ads.network.banners.empty());
    EXPECT_FALSE(service.bannerView);
    EXPECT_EQ(relayed, 0);
    EXPECT_EQ(test.ads.network.interstitials.size(), 1u);
}

TEST(AdService, ShowsOneBannerAndReleasesItWithTheInterstitialWhenItGoes) {
    AdService test;
    AdmobBackground& service = test.Load();
    test.engine.Step();
    ASSERT_EQ(test.ads.network.banners.size(), 1u);
    auto* banner = test.ads.network.banners[0];
    EXPECT_EQ(banner->loads, 1);
    int relayed = 0;
    // The relay passes on the SDK's banner as the sender, not the service, so listeners can tell
    // which object raised the event.
    service.BannerEventLoaded.AddListener([&](engine::AdSender sender, const engine::AdEventData&) {
        EXPECT_EQ(sender, banner);
        ++relayed;
    });
    banner->OnAdLoaded.Raise(banner, {});
    // The raise only queues the event; the listener runs during this frame.
    test.engine.Step();
    EXPECT_EQ(relayed, 1);
    auto* interstitial = test.ads.network.interstitials.back();
    engine::Destroy(service.gameObject());
    test.engine.Step();
    EXPECT_TRUE(test.ads.network.WasDestroyed(banner));
    EXPECT_TRUE(test.ads.network.WasDestroyed(interstitial));
}

// The first service outlives the change of scene, so the second scene brings a copy with the same
// settings. Had that copy started, there would be a second initialization, a second banner and
// twice the polling.
TEST(AdService, ACopyArrivingWithALaterSceneRemovesItselfAndStartsNothing) {
    AdService test;
    AdmobBackground& first = test.Load({}, true, "First");
    test.engine.Step(2);
    test.Load({}, true, "Second");
    test.engine.Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<AdmobBackground>().size(), 1u);
    EXPECT_EQ(&Singleton<AdmobBackground>::Instance(), &first);
    EXPECT_EQ(test.ads.network.initialized.size(), 1u);
    EXPECT_EQ(test.ads.network.banners.size(), 1u) << "no second banner stacked on the first";
    const int loads = test.ads.network.rewarded.loads;
    test.engine.Step(50);
    // 50 frames are one second, so one routine makes about two requests. Two routines would make
    // about four, outside the margin of one.
    EXPECT_NEAR(test.ads.network.rewarded.loads - loads, 2, 1) << "one reload routine, not two";
}

// What a relay saw, and on which thread.
struct Seen {
    std::string event;
    engine::AdSender sender;
    // The failure message, or the reward's type and amount; empty for events that carry neither.
    std::string detail;
    std::thread::id thread;
};

TEST(AdService, RaisesEventsFromTheSdkThreadOnTheMainThreadAtTheNextFrameInOrder) {
    AdService test;
    AdmobBackground& service = test.Load();
    test.engine.Step();
    std::vector<Seen> seen;
    // Makes a listener for the events that share the plain event data. The reward and the failed
    // load carry data of their own types and so need their own listeners below.
    auto note = [&](const char* name) {
        return [&seen, name](engine::AdSender sender, const engine::AdEventData&) {
            seen.push_back({name, sender, "", std::this_thread::get_id()});
        };
    };
    service.RewardEventLoaded.AddListener(note("loaded"));
    service.RewardEventOpening.AddListener(note("opening"));
    service.RewardEventStarted.AddListener(note("started"));
    service.RewardEventClosed.AddListener(note("closed"));
    service.RewardEventRewarded.AddListener([&](engine::AdSender sender, const engine::AdReward& reward) {
        seen.push_back({"rewarded", sender, reward.type + " " + std::to_string(static_cast<int>(reward.amount)),
                        std::this_thread::get_id()});
    });
    service.RewardEventFailedToLoad.AddListener([&](engine::AdSender sender, const engine::AdFailedEventData& data) {
        seen.push_back({"failed", sender, data.message, std::this_thread::get_id()});
    });
    auto& video = test.ads.network.rewarded;
    std::thread sdk([&video] {
        video.OnAdFailedToLoad.Raise(&video, {"No fill"});
        video.OnAdLoaded.Raise(&video, {});
        video.OnAdOpening.Raise(&video, {});
        video.OnAdStarted.Raise(&video, {});
        video.OnAdRewarded.Raise(&video, {"coins", 5});
        video.OnAdClosed.Raise(&video, {});
    });
    // Joined before anything is read: all six events have then been raised, and an empty list
    // proves that raising them did not run the listeners.
    sdk.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs on the SDK's thread";
    // A single frame has to deliver all six, not one event per frame.
    test.engine.Step();
    const std::vector<std::string> order = {"failed", "loaded", "opening", "started", "rewarded", "closed"};
    ASSERT_EQ(seen.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(seen[i].event, order[i]);
        EXPECT_EQ(seen[i].sender, &video);
        // The test's own thread calls Step(), so it is the main thread the listeners must run on.
        EXPECT_EQ(seen[i].thread, std::this_thread::get_id()) << seen[i].event;
    }
    EXPECT_EQ(seen[0].detail, "No fill");
    EXPECT_EQ(seen[4].detail, "coins 5");
}

// Unlike the test above, events are raised here while frames are running, so raising and
// delivering overlap. The numbers 0 to 199 serve as messages and show whether one was lost,
// doubled or moved.
TEST(AdService, EventsRacingTheMainThreadAllArriveOnItInTheOrderEachThreadSentThem) {
    AdService test;
    AdmobBackground& service = test.Load();
    test.engine.Step();
    std::vector<std::string> messages;
    // The list needs no lock, because the listener runs inside Step() on the same thread that
    // reads its size.
    service.RewardEventFailedToLoad.AddListener(
        [&](engine::AdSender, const engine::AdFailedEventData& data) { messages.push_back(data.message); });
    auto& video = test.ads.network.rewarded;
    constexpr int kEach = 200;
    std::thread sdk([&video] {
        for (int i = 0; i < kEach; ++i)
            video.OnAdFailedToLoad.Raise(&video, {std::to_string(i)});
    });
    // The main thread runs frames while the events come in.
    for (int frame = 0; frame < 100000 && static_cast<int>(messages.size()) < kEach; ++frame)
        test.engine.Step();
    // Joined before the first ASSERT, since a failed one leaves the test and destroying a thread
    // that is still joinable ends the program. The frame after it delivers whatever was raised
    // after the loop's last one.
    sdk.join();
    test.engine.Step();
    ASSERT_EQ(static_cast<int>(messages.size()), kEach);
    for (int i = 0; i < kEach; ++i)
        EXPECT_EQ(messages[static_cast<size_t>(i)], std::to_string(i));
}

}  // namespace

namespace {

TEST(Analytics, StartsOnceItsComponentStartsAndSaysSoInTheLog) {
    testing_support::EngineFixture engine;
    // Opened before the scene loads, so a line written during loading would be counted as well.
    engine::LogCapture log;
    engine.Load("Analytics", [](engine::Scene&) {
        engine::GameObject::Create("AnalyticsBackground").AddComponent<AnalyticsBackground>();
    });
    engine.Step();
    int started = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Info && line.text.starts_with("analytics: started"))
            ++started;
    // Exactly one: zero means the component never started the analytics, two that it did so twice.
    EXPECT_EQ(started, 1);
}

}  // namespace
