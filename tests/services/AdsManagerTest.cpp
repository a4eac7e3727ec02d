// The reward-for-a-video flow as a player goes through it: the question, the video, the loading
// and finish panels, and a reward action that runs when, and only when, the video pays.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdmobBackground.h"
#include "services/AdsManager.h"
#include "support/EngineFixture.h"
#include "support/FakeAdNetwork.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using engine::GameObject;
using testing_support::EngineFixture;
using testing_support::FakeAdNetworkScope;

// Panel flags that Flow copies onto the AdsManager while the scene loads. It is filled by
// position: {true, false, true} means question on, loading panel off, finish panel on, and {}
// leaves all three on.
struct Switches {
    bool question = true;
    bool load = true;
    bool finish = true;
};

// The name and the parent passed here are what transform().Find(name) later goes by, so a renamed
// child also has to be renamed in the tests that press it or look at it.
GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& child = GameObject::Create(name, &parent.transform());
    child.AddComponent<engine::RectTransform>();
    return child;
}

// Builds a panel below the canvas and hands back its Animator, the type the AdsManager's panel
// fields take. Buttons get an Image and a Button; texts are bare children, because the tests ask
// no more of them than whether they are active.
engine::Animator& PanelWith(GameObject& canvas, const std::string& name, std::initializer_list<const char*> buttons,
                            std::initializer_list<const char*> texts = {}) {
    GameObject& panel = Child(canvas, name);
    panel.AddComponent<engine::Image>();
    for (const char* button : buttons) {
        GameObject& object = Child(panel, button);
        object.AddComponent<engine::Image>();
        object.AddComponent<engine::Button>();
    }
    for (const char* text : texts)
        Child(panel, text);
    auto& animator = panel.AddComponent<engine::Animator>();
    // Hidden from the start, so a panel that Shows() reports as open was opened by the flow and
    // not left over from the setup.
    panel.SetActive(false);
    return animator;
}

// A scene with the ad service over a fake network and the ad flow with its three panels; the
// test plays the player's presses and the SDK's events. 50 frames are one second.
struct Flow {
    // Declared before the engine on purpose: members are built in this order and destroyed in
    // reverse, so the fake network is in place before the scene loads and is still there while the
    // engine shuts down.
    FakeAdNetworkScope ads;
    EngineFixture engine{0.02f};
    std::string paid;  // the reward actions that ran, by tag, in order
    int declines = 0;
    int closes = 0;

    // Panels and switches are set inside the load callback, right after the manager is added, so
    // they are in place before the first frame below runs. The canvas comes first because
    // PanelWith needs it as parent.
    explicit Flow(Switches switches = {}) {
        engine.Load("Flow", [switches](engine::Scene&) {
            GameObject::Create("AdmobBackground").AddComponent<AdmobBackground>();
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<engine::RectTransform>();
            canvas.AddComponent<engine::Canvas>();
            auto& manager = GameObject::Create("AdsManager").AddComponent<AdsManager>();
            manager.isShowPanelQuestion = switches.question;
            manager.isShowPanelLoad = switches.load;
            manager.isShowPanelFinish = switches.finish;
            manager.panelQuestionRewardsAds =
                &PanelWith(canvas, "Question", {"OK", "NO"}, {"TextProduct", "TextCharge"});
            manager.panelLoad = &PanelWith(canvas, "Load", {"Close"});
            manager.panelFinish = &PanelWith(canvas, "Finish", {});
        });
        engine.Step();
    }

    AdsManager& manager() { return Singleton<AdsManager>::Instance(); }
    testing_support::FakeRewardedVideo& video() { return ads.network.rewarded; }

    // The action appends its tag, so one string shows which rewards ran, how often and in what
    // order: "AA" would be a double payment, "B" means the first request's action was dropped. It
    // captures this, so it must not run after the Flow is gone.
    std::function<void()> Pay(std::string tag) {
        return [this, tag] { paid += tag; };
    }
    // The shop's way: the question first.
    void Ask(const std::string& tag = "A", bool charge = false) {
        // The callbacks go in the order reward, NO on the question, Close on the loading panel;
        // swapping the last two would swap the declines and closes counts in the table below.
        AdsManager::ShowRewardedVideo(
            Pay(tag), [this] { ++declines; }, [this] { ++closes; }, charge);
        engine.Step();
    }
    // The death circle's way: the video at once.
    void Direct(const std::string& tag = "A") {
        // No decline or close action goes along, so closes stays 0 after Direct even when the test
        // presses Close on the loading panel.
        AdsManager::ShowRewardedVideoWithoutConfirmation(Pay(tag));
        engine.Step();
    }
    void Press(engine::Animator& panel, const char* button) {
        // ASSERT_TRUE returns from Press alone, not from the test that called it: the button is
        // left unpressed, the failure is recorded and the caller carries on. It also needs this
        // function to return void.
        ASSERT_TRUE(panel.gameObject().activeInHierarchy()) << button << " pressed on a hidden panel";
        // Invokes onClick directly instead of going through pointer input, which is why the
        // panel's visibility is checked first. The name has to be one that PanelWith was given for
        // this panel.
        panel.transform().Find(button)->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
        Settle();
    }
    // The SDK's events come on its own thread, as a real one's would.
    void FromSdk(std::function<void(testing_support::FakeRewardedVideo&)> raise) {
        // The join comes before Settle, so the event has been raised completely before the main
        // thread steps frames, and the test never reads the Flow while the other thread is at
        // work.
        std::thread sdk([this, raise] { raise(video()); });
        sdk.join();
        Settle();
    }
    // Raises the reward without the close event that may go with it, so a case can send either one
    // alone or both in the order it needs.
    void Reward() {
        FromSdk([](auto& v) { v.OnAdRewarded.Raise(&v, {"reward", 1}); });
    }
    void ClosedBySdk() {
        FromSdk([](auto& v) { v.OnAdClosed.Raise(&v, {}); });
    }
    void FailedBySdk() {
        FromSdk([](auto& v) { v.OnAdFailedToLoad.Raise(&v, {"No fill"}); });
    }
    // Twenty frames of 0.02 s are 0.4 s of game time; a panel animation longer than that would
    // still be running when the test looks.
    void Settle() { engine.Step(20); }  // events in, panel tweens over

    // An empty reference counts as not shown. This reads the panel's own flag, while Press asks
    // for the whole hierarchy to be active.
    bool Shows(const engine::Ref<engine::Animator>& panel) const { return panel && panel->gameObject().activeSelf(); }
};

TEST(AdFlow, EveryOutcomeRunsTheRewardOnlyWhenTheVideoPays) {
    // The state after the case has played out; the last three flags say which panels are still
    // open. {"", 0, 1, 1, false, false, false} reads: nothing paid, no decline, one close, one
    // video shown, no panel left.
    struct Expected {
        std::string paid;
        int declines;
        int closes;
        int videosShown;
        bool question;
        bool loading;
        bool finish;
    };
    struct Case {
        const char* outcome;
        Switches switches;
        std::function<void(Flow&)> play;
        Expected expected;
    };
    const Case cases[] = {
        {"NO on the question",
         {},
         [](Flow& f) {
             // Set before the request, because OK without a loaded video shows none and leaves the
             // player at the loading panel, as the case "no video loaded, then Close" expects.
             f.video().loaded = true;
             f.Ask();
             f.Press(*f.manager().panelQuestionRewardsAds, "NO");
         },
         {"", 1, 0, 0, false, false, false}},
        {"OK, the video plays to its reward",
         {},
         [](Flow& f) {
             f.video().loaded = true;
             f.Ask();
             f.Press(*f.manager().panelQuestionRewardsAds, "OK");
             f.Reward();
             f.ClosedBySdk();
         },
         {"A", 0, 0, 1, false, false, true}},
        {"closed before the reward, then Close",
         {},
         [](Flow& f) {
             f.video().loaded = true;
             f.Ask();
             f.Press(*f.manager().panelQuestionRewardsAds, "OK");
             f.ClosedBySdk();
             EXPECT_TRUE(f.Shows(f.manager().panelLoad)) << "the loading panel waits for Close";
             f.Press(*f.manager().panelLoad, "Close");
         },
         {"", 0, 1, 1, false, false, false}},
        {"no fill, without a question",
         {},
         [](Flow& f) {
             f.Direct();
             // The failure does not take the loading panel down: the case expects it still open,
             // with no video shown and nothing paid.
             f.FailedBySdk();
         },
         {"", 0, 0, 0, false, true, false}},
        {"no video loaded, then Close",
         {},
         [](Flow& f) {
             f.Ask();
             f.Press(*f.manager().panelQuestionRewardsAds, "OK");
             f.Press(*f.manager().panelLoad, "Close");
         },
         {"", 0, 1, 0, false, false, false}},
        {"two requests in a row: only the second pays",
         {},
         [](Flow& f) {
             f.video().loaded = true;
             f.Direct("A");
             // Marked as loaded again so that the second request shows a video too; the case
             // expects two shows but one payment, since the later request's action replaces the
             // earlier one.
             f.video().loaded = true;
             f.Direct("B");
             f.Reward();
         },
         {"B", 0, 0, 2, false, false, true}},
        {"a reward after Close still pays",
         {},
         [](Flow& f) {
             f.video().loaded = true;
             f.Direct();
             f.Press(*f.manager().panelLoad, "Close");
             // Close hides the panel but does not cancel the request, so a reward that arrives
             // afterwards still runs the action and opens the finish panel.
             f.Reward();
         },
         {"A", 0, 0, 1, false, false, true}},
        {"loading panel off",
         {true, false, true},
         [](Flow& f) {
             f.video().loaded = true;
             f.Direct();
             // Checked in the middle of the flow, because the table sees the end state, where the
             // loading panel is down after a reward even with its switch on.
             EXPECT_FALSE(f.Shows(f.manager().panelLoad));
             f.Reward();
         },
         {"A", 0, 0, 1, false, false, true}},
        {"finish panel off",
         {true, true, false},
         [](Flow& f) {
             f.video().loaded = true;
             f.Direct();
             f.Reward();
         },
         {"A", 0, 0, 1, false, false, false}},
        {"a reward with no request pays nothing", {}, [](Flow& f) { f.Reward(); }, {"", 0, 0, 0, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A new Flow for each case, so counters, panels and the fake video's show count start from
        // zero.
        Flow flow(c.switches);
        c.play(flow);
        EXPECT_EQ(flow.paid, c.expected.paid);
        EXPECT_EQ(flow.declines, c.expected.declines);
        EXPECT_EQ(flow.closes, c.expected.closes);
        EXPECT_EQ(flow.video().shows, c.expected.videosShown);
        EXPECT_EQ(flow.Shows(flow.manager().panelQuestionRewardsAds), c.expected.question);
        EXPECT_EQ(flow.Shows(flow.manager().panelLoad), c.expected.loading);
        EXPECT_EQ(flow.Shows(flow.manager().panelFinish), c.expected.finish);
        // Holds after every case, including those that never asked, so it is checked here and not
        // listed in Expected.
        EXPECT_FALSE(flow.manager().isQuestionOpen);
    }
}

TEST(AdFlow, WithoutTheQuestionSwitchOnlyLogsTheError) {
    Flow flow({false, true, true});
    // Starts capturing after the Flow is built, so the count of one error covers the request and
    // not the scene's setup.
    engine::LogCapture log;
    flow.video().loaded = true;
    flow.Ask();
    EXPECT_TRUE(log.Contains("isShowPanelQuestion = false"));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_FALSE(flow.Shows(flow.manager().panelQuestionRewardsAds));
    EXPECT_FALSE(flow.Shows(flow.manager().panelLoad));
    EXPECT_EQ(flow.video().shows, 0);
    // A reward arriving afterwards must find no stored action: the refused request leaves nothing
    // behind that could pay.
    flow.Reward();
    EXPECT_EQ(flow.paid, "");
}

TEST(AdFlow, TheQuestionShowsTheChargeTextOrTheProductText) {
    // Both values are tried because the two texts exclude each other: charge true shows TextCharge
    // and hides TextProduct, false does the reverse.
    for (const bool charge : {true, false}) {
        Flow flow;
        flow.Ask("A", charge);
        engine::Animator& question = *flow.manager().panelQuestionRewardsAds;
        EXPECT_EQ(question.transform().Find("TextCharge")->gameObject().activeSelf(), charge);
        EXPECT_EQ(question.transform().Find("TextProduct")->gameObject().activeSelf(), !charge);
        EXPECT_TRUE(flow.manager().isQuestionOpen);
    }
}

TEST(AdFlow, EveryPanelStartsItsShowFromTheWideFlatScale) {
    Flow flow;
    for (auto* panel : {flow.manager().panelQuestionRewardsAds.Get(), flow.manager().panelLoad.Get(),
                        flow.manager().panelFinish.Get()})
        panel->clips["Show"].duration = 1000;  // the tween stands at its start
    flow.video().loaded = true;
    // Called directly and not through Ask, which would step a frame; the scale can then be
    // compared exactly with the start value.
    AdsManager::ShowRewardedVideo(flow.Pay("A"), {}, {}, false);
    auto scaleOf = [](const engine::Ref<engine::Animator>& panel) { return panel->transform().localScale(); };
    const engine::Vec3 wide{1.6f, 0.5f, 1};
    EXPECT_EQ(scaleOf(flow.manager().panelQuestionRewardsAds), wide);
    EXPECT_EQ(flow.manager().panelQuestionRewardsAds->currentClip(), "Show");
    // Press would run 20 frames after the click, so the button is invoked by hand to catch the
    // loading panel at its very first scale.
    flow.manager()
        .panelQuestionRewardsAds->transform()
        .Find("OK")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(scaleOf(flow.manager().panelLoad), wide);
    EXPECT_EQ(flow.manager().panelLoad->currentClip(), "Show");
    flow.Reward();
    flow.engine.Step();
    EXPECT_EQ(flow.manager().panelFinish->currentClip(), "Show");
    // Reward has stepped 20 frames and one more followed, so the tween has moved a little; hence a
    // tolerance here where the two panels above are compared exactly.
    EXPECT_NEAR(scaleOf(flow.manager().panelFinish).x, 1.6f, 0.01f);
}

TEST(AdFlow, TheShopsArgumentsCloseTheQuestionOnNoAndOnlyTheLoadingPanelOnClose) {
    Flow flow;
    // The same action serves as decline and as close. After OK the question is already gone, so on
    // Close it has nothing left to shut, and the loading panel has to go down by itself.
    auto close = [] { AdsManager::CloseCurrentPanelQuestion(); };
    AdsManager::ShowRewardedVideo(flow.Pay("A"), close, close, false);
    flow.Settle();
    flow.Press(*flow.manager().panelQuestionRewardsAds, "NO");
    EXPECT_FALSE(flow.Shows(flow.manager().panelQuestionRewardsAds));
    EXPECT_FALSE(flow.manager().isQuestionOpen);

    // Asks again on the same manager, which also shows that the NO before it left nothing that
    // blocks a new question.
    AdsManager::ShowRewardedVideo(flow.Pay("B"), close, close, false);
    flow.Settle();
    flow.Press(*flow.manager().panelQuestionRewardsAds, "OK");  // nothing is loaded
    flow.Press(*flow.manager().panelLoad, "Close");
    EXPECT_FALSE(flow.Shows(flow.manager().panelLoad));
    EXPECT_FALSE(flow.Shows(flow.manager().panelQuestionRewardsAds));
    EXPECT_EQ(flow.paid, "");
}

TEST(AdFlow, ClosingTheQuestionWhenNoneIsOpenDoesNothing) {
    Flow flow;
    int declined = 0;
    // Stored by hand with no question open. CloseCurrentPanelQuestion must neither run the action
    // nor clear it, so both the stored function and the counter are checked.
    flow.manager().pendingCloseAction = [&] { ++declined; };
    AdsManager::CloseCurrentPanelQuestion();
    EXPECT_TRUE(flow.manager().pendingCloseAction) << "a close action stays stored";
    EXPECT_EQ(declined, 0);
}

}  // namespace
