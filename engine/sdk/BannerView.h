// A banner of the advertising SDK: a strip the SDK draws itself once loaded. Its events come on
// the SDK's thread.
#pragma once

#include "engine/sdk/SdkEvent.h"

namespace engine {

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    // Takes the strip off the screen; the object raises nothing afterwards.
    virtual void Destroy() = 0;

    SdkEvent<AdEventData> OnAdLoaded;
    SdkEvent<AdFailedEventData> OnAdFailedToLoad;
    SdkEvent<AdEventData> OnAdOpening;
    SdkEvent<AdEventData> OnAdClosed;
    SdkEvent<AdEventData> OnAdLeavingApplication;
};

}  // namespace engine
