// The advertising SDK as the game sees it: initialise, then make banners and interstitials and
// use the one rewarded-video object. It is the seam where a vendor's SDK would be plugged in;
// until then the simulated network serves. The program installs one network at start-up; a run
// that installs none gets the simulated network with every ad off.
#pragma once

#include "engine/sdk/AdTypes.h"

#include <memory>
#include <string>

namespace engine {

class BannerView;
class InterstitialAd;
class RewardedVideoAd;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;

    // The installed network (the simulated one with ads off when none was installed).
    static AdNetwork& Shared();
    // Replaces the installed network; the old one is released. Tests install their own.
    static void Install(std::unique_ptr<AdNetwork> network);
};

}  // namespace engine
