// The ad flow: question, video, loading and finish panels, and the one reward listener.
#include "services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "services/AdmobBackground.h"

#include <string_view>

namespace {

// Runs the offer of a reward for watching a video, from the question panel through the loading
// panel to the payout. The static functions forward to the single manager or to the ad service,
// which plays the video and later raises the reward event on the main thread. Button and reward
// listeners are replaced for every request, so an earlier offer's actions cannot run again. The
// question flag and the pending close action carry state between these steps.
const engine::Vec3 kShowFromScale{1.6f, 0.5f, 1};

// Looks up a panel's child by name and logs a missing one. Callers must accept null and carry on
// without that element.
engine::GameObject* Child(engine::Animator& panel, std::string_view name) {
    engine::Transform* child = panel.transform().Find(name);
    if (!child) {
        engine::Log::Error("ad panel '{}' has no child '{}'", panel.gameObject().name, name);
        return nullptr;
    }
    return &child->gameObject();
}

// A missing child has already been logged by Child, so only a child without a button component is
// logged here.
engine::Button* ChildButton(engine::Animator& panel, std::string_view name) {
    engine::GameObject* child = Child(panel, name);
    engine::Button* button = child ? child->GetComponent<engine::Button>() : nullptr;
    if (child && !button)
        engine::Log::Error("ad panel '{}': '{}' is not a button", panel.gameObject().name, name);
    return button;
}

void Hide(const engine::Ref<engine::Animator>& panel) {
    if (panel)
        panel->SetTrigger("Hide");
}

}  // namespace

void AdsManager::ShowPanel(engine::Animator& panel) {
    panel.transform().localScale(kShowFromScale);
    panel.gameObject().SetActive(true);
    panel.SetTrigger("Show");
}

// Refused with a log entry when question panels are switched off; none of the three actions runs
// then.
void AdsManager::ShowRewardedVideo(Action onReward, Action onDecline, Action onLoadClosed, bool showChargeText) {
    AdsManager& manager = Instance();
    if (!manager.isShowPanelQuestion) {
        engine::Log::Error("isShowPanelQuestion = false");
        return;
    }
    manager.AskRewardedVideo(std::move(onReward), std::move(onDecline), std::move(onLoadClosed), showChargeText);
}

void AdsManager::ShowRewardedVideoWithoutConfirmation(Action onReward) {
    Instance().StartRewardedVideo(std::move(onReward));
}

// Passes an empty action, so closing the question from code does not run the decline action that
// "NO" would. Does nothing when no question is open.
void AdsManager::CloseCurrentPanelQuestion() {
    AdsManager& manager = Instance();
    if (manager.isQuestionOpen)
        manager.DeclineRewardedVideo({});
}

bool AdsManager::IsReadyRewardedVideo() {
    return Singleton<AdmobBackground>::Instance().IsReadyRewardedAds();
}

void AdsManager::ShowPageBanner() {
    Singleton<AdmobBackground>::Instance().ShowPageAds();
}

bool AdsManager::IsReadyPageBanner() {
    return Singleton<AdmobBackground>::Instance().IsReadyPageAds();
}

void AdsManager::AskRewardedVideo(Action onReward, Action onDecline, Action onLoadClosed, bool showChargeText) {
    if (!panelQuestionRewardsAds) {
        engine::Log::Error("AdsManager: no question panel; the offer is not shown");
        return;
    }
    engine::Animator& panel = *panelQuestionRewardsAds;
    // The two texts are alternatives: exactly one of them is active, depending on
    // `showChargeText`.
    if (engine::GameObject* product = Child(panel, "TextProduct"))
        product->SetActive(!showChargeText);
    if (engine::GameObject* charge = Child(panel, "TextCharge"))
        charge->SetActive(showChargeText);
    // Kept in a member because the loading panel, whose "Close" button uses it, opens only later
    // in StartRewardedVideo.
    if (onLoadClosed)
        pendingCloseAction = std::move(onLoadClosed);
    ShowPanel(panel);
    isQuestionOpen = true;
    engine::Button* ok = ChildButton(panel, "OK");
    engine::Button* no = ChildButton(panel, "NO");
    // The panel is reused for every offer. Without this, one press of "OK" would also start the
    // requests of earlier offers.
    if (ok)
        ok->onClick.RemoveAllListeners();
    if (no)
        no->onClick.RemoveAllListeners();
    // The buttons may outlive the manager, so the listeners hold a checked reference instead of a
    // bare `this`.
    const engine::Ref<AdsManager> self(this);
    if (ok)
        ok->onClick.AddListener([self, onReward] {
            if (self)
                self->StartRewardedVideo(onReward);
        });
    if (no)
        no->onClick.AddListener([self, onDecline] {
            if (self)
                self->DeclineRewardedVideo(onDecline);
        });
}

// Reached from "OK" or directly without a question, which is why the question panel is hidden only
// if it is open.
void AdsManager::StartRewardedVideo(Action onReward) {
    if (isQuestionOpen)
        Hide(panelQuestionRewardsAds);
    AdmobBackground& ads = Singleton<AdmobBackground>::Instance();
    // Only the latest request can pay out.
    ads.RewardEventRewarded.RemoveAllListeners();
    // Attached before the video is shown, so the listener is in place when the reward arrives. The
    // reward comes in a later frame, through the service's queue.
    ads.RewardEventRewarded.AddListener(
        [self = engine::Ref<AdsManager>(this), onReward](engine::AdSender, const engine::AdReward&) {
            if (self)
                self->OnRewardEarned(onReward);
        });
    isQuestionOpen = false;
    // Does nothing when no video is loaded; the loading panel below opens either way if it is
    // enabled.
    ads.ShowRewardedAds();
    if (!isShowPanelLoad)
        return;
    if (!panelLoad) {
        engine::Log::Error("AdsManager: no loading panel");
        return;
    }
    ShowPanel(*panelLoad);
    engine::Button* close = ChildButton(*panelLoad, "Close");
    if (!close)
        return;
    // Clears the previous request's listeners, as this button is reused too.
    close->onClick.RemoveAllListeners();
    if (pendingCloseAction)
        close->onClick.AddListener(pendingCloseAction);
    close->onClick.AddListener([panel = panelLoad] { Hide(panel); });
}

// Runs once the video has paid: it drops the close action, hides the loading panel, shows the
// finish panel and calls the reward action last.
void AdsManager::OnRewardEarned(const Action& onReward) {
    if (isShowPanelLoad) {
        pendingCloseAction = nullptr;
        // The player may have closed the loading panel already, so the trigger is sent only to an
        // animator that is enabled and active.
        if (panelLoad && panelLoad->enabled() && panelLoad->gameObject().activeInHierarchy())
            panelLoad->SetTrigger("Hide");
    }
    if (isShowPanelFinish) {
        if (panelFinish)
            ShowPanel(*panelFinish);
        else
            engine::Log::Error("AdsManager: no finish panel");
    }
    // Actions may be empty, and calling an empty std::function throws.
    if (onReward)
        onReward();
}

// Serves both the "NO" button and CloseCurrentPanelQuestion. It also forgets the close action,
// since no loading panel will follow this offer.
void AdsManager::DeclineRewardedVideo(const Action& onDecline) {
    if (onDecline)
        onDecline();
    pendingCloseAction = nullptr;
    Hide(panelQuestionRewardsAds);
    isQuestionOpen = false;
}
