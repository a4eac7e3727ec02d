// The game's reward-for-a-video flow over the ad service: optionally asks the player on a
// question panel, plays the rewarded video with a loading panel over the game, and runs the
// reward action when, and only when, the video pays, showing a finish panel just before. Its
// static operations are the game's only way to rewarded videos.
#pragma once

#include "engine/core/Ref.h"
#include "match/Singleton.h"

#include <functional>

namespace engine {
class Animator;
}

class AdsManager : public Singleton<AdsManager> {
public:
    using Action = std::function<void()>;  // may be empty

    bool isShowPanelQuestion = false;
    engine::Ref<engine::Animator> panelQuestionRewardsAds;  // children "TextProduct", "TextCharge", "OK", "NO"
    bool isShowPanelLoad = false;
    engine::Ref<engine::Animator> panelLoad;  // child button "Close"
    bool isShowPanelFinish = false;
    engine::Ref<engine::Animator> panelFinish;
    bool isShowPanelNoFinish = false;  // configuration only
    engine::Ref<engine::Animator> panelNoFinish;
    bool isShowPanelVideoNoLoaded = false;  // configuration only
    engine::Ref<engine::Animator> panelVideoNoLoaded;
    Action pendingCloseAction;  // runs when the player closes the loading panel
    bool isQuestionOpen = false;

    // Asks first on the question panel; "OK" plays the video, "NO" runs onDecline.
    static void ShowRewardedVideo(Action onReward, Action onDecline, Action onLoadClosed, bool showChargeText);
    // Plays the video at once.
    static void ShowRewardedVideoWithoutConfirmation(Action onReward);
    static void CloseCurrentPanelQuestion();
    static bool IsReadyRewardedVideo();
    static void ShowPageBanner();
    static bool IsReadyPageBanner();

private:
    void AskRewardedVideo(Action onReward, Action onDecline, Action onLoadClosed, bool showChargeText);
    void StartRewardedVideo(Action onReward);
    void OnRewardEarned(const Action& onReward);
    void DeclineRewardedVideo(const Action& onDecline);
    static void ShowPanel(engine::Animator& panel);
};
