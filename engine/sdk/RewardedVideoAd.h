// The SDK's single rewarded-video object. A load request while a load is in progress is taken
// as the same request. Watched to the end, the video raises OnAdRewarded, then OnAdClosed when
// the player closes it; closed early, only OnAdClosed. Its events come on the SDK's thread.
#pragma once

#include "engine/sdk/SdkEvent.h"

#include <string>

namespace engine {

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;

    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Main thread. Shows nothing when not loaded.
    virtual void Show() = 0;

    SdkEvent<AdEventData> OnAdLoaded;
    SdkEvent<AdFailedEventData> OnAdFailedToLoad;
    SdkEvent<AdEventData> OnAdOpening;
    SdkEvent<AdEventData> OnAdStarted;
    SdkEvent<AdReward> OnAdRewarded;
    SdkEvent<AdEventData> OnAdClosed;
    SdkEvent<AdEventData> OnAdLeavingApplication;
};

}  // namespace engine
