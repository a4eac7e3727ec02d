// The game's one wrapper around the advertising SDK: it starts the SDK, puts a banner at the
// bottom of the screen, keeps one interstitial and the rewarded video loaded by polling twice a
// second of real time, shows them on request and relays every ad event of the SDK through an
// event of its own. The SDK calls back on its own thread; every event is handed to the main
// thread and raised there at the next frame, in the order the SDK sent them. The first instance
// survives scene loads; later copies remove themselves.
#pragma once

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "match/Singleton.h"
#include "services/AdEvents.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class BannerView;
class InterstitialAd;
class RewardedVideoAd;
}  // namespace engine

class AdmobBackground : public Singleton<AdmobBackground> {
public:
    AdmobBackground();
    ~AdmobBackground() override;

    // Advertising-account settings of the scene; empty text is logged, an absent value is not.
    std::optional<std::string> appId;
    std::optional<std::string> adUnitIdInterstitial;
    std::optional<std::string> adUnitIdRewarded;
    std::optional<std::string> adUnitIdBanner;
    bool loadBannerOnStart = true;

    std::unique_ptr<engine::BannerView> bannerView;
    AdEvent BannerEventLoaded;
    AdFailedEvent BannerEventFailedToLoad;
    AdEvent BannerEventOpening;
    AdEvent BannerEventClosed;
    AdEvent BannerEventLeavingApplication;

    std::unique_ptr<engine::InterstitialAd> interstitial;
    AdEvent InterstitialEventLoaded;
    AdFailedEvent InterstitialEventFailedToLoad;
    AdEvent InterstitialEventOpening;
    AdEvent InterstitialEventClosed;
    AdEvent InterstitialEventLeavingApplication;

    engine::RewardedVideoAd* rewardedVideo = nullptr;  // the SDK's single object, taken at start-up
    AdEvent RewardEventLoaded;
    AdFailedEvent RewardEventFailedToLoad;
    AdEvent RewardEventOpening;
    AdEvent RewardEventStarted;
    AdRewardEvent RewardEventRewarded;
    AdEvent RewardEventClosed;
    AdEvent RewardEventLeavingApplication;

    static inline bool instanceExists = false;

    void ShowBanner();
    void ShowPageAds();
    void ShowRewardedAds();
    bool IsReadyPageAds() const;
    bool IsReadyRewardedAds() const;

    // Load requests made so far, for tests and the log.
    int interstitialRequests = 0;
    int rewardedRequests = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckIdentifiers() const;
    void RequestInterstitial();
    void RequestRewardedVideo();
    void SubscribeBanner();
    void SubscribeInterstitial();
    void SubscribeRewardedVideo();
    engine::Routine Reload();

    // Events from the SDK's thread wait here for the main thread.
    std::shared_ptr<engine::MainThreadQueue> fromSdk = std::make_shared<engine::MainThreadQueue>();
    bool keptInstance = false;
    bool interstitialLoading = false;  // the current interstitial has a load in flight
};
