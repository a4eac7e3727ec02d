// Start-up, the reload routine, the show requests and the relays of the ad service.
#include "services/AdmobBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardedVideoAd.h"

namespace {

constexpr float kReloadSeconds = 0.5f;  // real time between two readiness checks

using engine::AdSender;

// Relays one SDK event: the SDK's thread only queues it; the service raises `to` on the main
// thread with the same sender and data. Events queued for a service that is gone never run.
template <typename Data>
void Relay(engine::SdkEvent<Data>& from, engine::Event<AdSender, const Data&>& to,
           const std::shared_ptr<engine::MainThreadQueue>& queue) {
    from.Add(
        [weakQueue = std::weak_ptr<engine::MainThreadQueue>(queue), relay = &to](AdSender sender, const Data& data) {
            if (const auto held = weakQueue.lock())
                held->Post([relay, sender, data] { relay->Invoke(sender, data); });
        });
}

// Runs `step` on the main thread with the sender of each event of `from`.
template <typename Data>
void Watch(engine::SdkEvent<Data>& from, const std::shared_ptr<engine::MainThreadQueue>& queue,
           std::function<void(AdSender)> step) {
    from.Add([weakQueue = std::weak_ptr<engine::MainThreadQueue>(queue), step](AdSender sender, const Data&) {
        if (const auto held = weakQueue.lock())
            held->Post([step, sender] { step(sender); });
    });
}

void CheckIdentifier(const std::optional<std::string>& value, const char* error) {
    if (value && value->empty())
        engine::Log::Error("{}", error);
}

}  // namespace

AdmobBackground::AdmobBackground() = default;
AdmobBackground::~AdmobBackground() = default;

void AdmobBackground::Awake() {
    // One service for the whole run: a copy that comes with a later scene would start the SDK
    // again and stack a second banner and a second reload routine on the first.
    if (instanceExists) {
        engine::Destroy(gameObject());
        return;
    }
    instanceExists = true;
    keptInstance = true;
}

void AdmobBackground::Start() {
    if (!keptInstance)
        return;
    if (transform().parent())
        transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
    CheckIdentifiers();
    engine::AdNetwork& sdk = engine::AdNetwork::Shared();
    sdk.Initialize(appId.value_or(""));
    if (loadBannerOnStart) {
        ShowBanner();
        SubscribeBanner();
    }
    RequestInterstitial();
    SubscribeInterstitial();
    rewardedVideo = &sdk.RewardedVideo();
    RequestRewardedVideo();
    SubscribeRewardedVideo();
    StartRoutine(Reload());
}

void AdmobBackground::CheckIdentifiers() const {
    CheckIdentifier(appId, "appId is empty");
    CheckIdentifier(adUnitIdInterstitial, "adUnitIdInterstitial is empty");
    CheckIdentifier(adUnitIdRewarded, "adUnitIdRewarded is empty");
    CheckIdentifier(adUnitIdBanner, "adUnitIdBanner is empty");
}

void AdmobBackground::Update() {
    fromSdk->RunPending();
}

void AdmobBackground::OnDestroy() {
    if (!keptInstance)
        return;
    if (bannerView)
        bannerView->Destroy();
    if (interstitial)
        interstitial->Destroy();
    instanceExists = false;  // the kept instance goes only when the engine shuts down
}

void AdmobBackground::ShowBanner() {
    bannerView = engine::AdNetwork::Shared().CreateBanner(adUnitIdBanner.value_or(""), engine::AdSize::SmartBanner,
                                                          engine::AdPosition::Bottom);
    bannerView->LoadAd(engine::AdRequest{});
}

void AdmobBackground::RequestInterstitial() {
    // A replaced interstitial is released: it can no longer be shown.
    if (interstitial)
        interstitial->Destroy();
    interstitial = engine::AdNetwork::Shared().CreateInterstitial(adUnitIdInterstitial.value_or(""));
    interstitialLoading = true;
    // The service's own bookkeeping, apart from the relays: a load in flight is not replaced.
    const AdSender current = interstitial.get();
    auto settle = [self = engine::Ref<AdmobBackground>(this), current](AdSender sender) {
        if (self && sender == current && self->interstitial.get() == current)
            self->interstitialLoading = false;
    };
    Watch(interstitial->OnAdLoaded, fromSdk, settle);
    Watch(interstitial->OnAdFailedToLoad, fromSdk, settle);
    ++interstitialRequests;
    interstitial->LoadAd(engine::AdRequest{});
}

void AdmobBackground::RequestRewardedVideo() {
    ++rewardedRequests;
    rewardedVideo->LoadAd(engine::AdRequest{}, adUnitIdRewarded.value_or(""));
}

void AdmobBackground::SubscribeBanner() {
    Relay(bannerView->OnAdLoaded, BannerEventLoaded, fromSdk);
    Relay(bannerView->OnAdFailedToLoad, BannerEventFailedToLoad, fromSdk);
    Relay(bannerView->OnAdOpening, BannerEventOpening, fromSdk);
    Relay(bannerView->OnAdClosed, BannerEventClosed, fromSdk);
    Relay(bannerView->OnAdLeavingApplication, BannerEventLeavingApplication, fromSdk);
}

void AdmobBackground::SubscribeInterstitial() {
    Relay(interstitial->OnAdLoaded, InterstitialEventLoaded, fromSdk);
    Relay(interstitial->OnAdFailedToLoad, InterstitialEventFailedToLoad, fromSdk);
    Relay(interstitial->OnAdOpening, InterstitialEventOpening, fromSdk);
    Relay(interstitial->OnAdClosed, InterstitialEventClosed, fromSdk);
    Relay(interstitial->OnAdLeavingApplication, InterstitialEventLeavingApplication, fromSdk);
}

void AdmobBackground::SubscribeRewardedVideo() {
    Relay(rewardedVideo->OnAdLoaded, RewardEventLoaded, fromSdk);
    Relay(rewardedVideo->OnAdFailedToLoad, RewardEventFailedToLoad, fromSdk);
    Relay(rewardedVideo->OnAdOpening, RewardEventOpening, fromSdk);
    Relay(rewardedVideo->OnAdStarted, RewardEventStarted, fromSdk);
    Relay(rewardedVideo->OnAdRewarded, RewardEventRewarded, fromSdk);
    Relay(rewardedVideo->OnAdClosed, RewardEventClosed, fromSdk);
    Relay(rewardedVideo->OnAdLeavingApplication, RewardEventLeavingApplication, fromSdk);
}

engine::Routine AdmobBackground::Reload() {
    for (;;) {
        co_await engine::RealSeconds{kReloadSeconds};
        if (interstitial && !interstitial->IsLoaded() && !interstitialLoading)
            RequestInterstitial();
        if (rewardedVideo && !rewardedVideo->IsLoaded())
            RequestRewardedVideo();
    }
}

void AdmobBackground::ShowPageAds() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
}

void AdmobBackground::ShowRewardedAds() {
    if (rewardedVideo && rewardedVideo->IsLoaded())
        rewardedVideo->Show();
}

bool AdmobBackground::IsReadyPageAds() const {
    return interstitial && interstitial->IsLoaded();
}

bool AdmobBackground::IsReadyRewardedAds() const {
    return rewardedVideo && rewardedVideo->IsLoaded();
}
