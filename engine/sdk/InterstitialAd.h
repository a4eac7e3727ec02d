// A full-page ad of the advertising SDK: loaded once, shown once. IsLoaded turns false when it
// has been shown. Its events come on the SDK's thread.
#pragma once

#include "engine/sdk/SdkEvent.h"

namespace engine {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Main thread. Shows nothing when not loaded.
    virtual void Show() = 0;
    // The object raises nothing afterwards and its pending load is dropped.
    virtual void Destroy() = 0;

    SdkEvent<AdEventData> OnAdLoaded;
    SdkEvent<AdFailedEventData> OnAdFailedToLoad;
    SdkEvent<AdEventData> OnAdOpening;
    SdkEvent<AdEventData> OnAdClosed;
    SdkEvent<AdEventData> OnAdLeavingApplication;
};

}  // namespace engine
