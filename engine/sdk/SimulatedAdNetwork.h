// An ad network that behaves like a real one without leaving the machine: loads complete after
// a delay on the SDK's own thread and some fail with "No fill"; the rewarded video and the
// interstitial are full-screen overlays over everything that pause the game while they show;
// the banner is a strip at the bottom showing a house ad. Every event is raised on the SDK's
// thread, as a vendor's SDK would.
#pragma once

#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SimulatedAdSettings.h"

#include <memory>
#include <mutex>
#include <string>

namespace engine {

class SdkWorker;

class SimulatedAdNetwork : public AdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings = {});
    ~SimulatedAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardedVideoAd& RewardedVideo() override;

    const SimulatedAdSettings& Settings() const { return settings; }
    int initializeCount() const;

    // For the ad objects, any thread: whether the next load fills.
    bool NextLoadFills();
    const std::shared_ptr<SdkWorker>& Worker() const { return worker; }

private:
    SimulatedAdSettings settings;
    mutable std::mutex mutex;
    std::uint64_t randomState;
    int initialized = 0;
    std::shared_ptr<SdkWorker> worker;
    std::unique_ptr<RewardedVideoAd> rewarded;  // after the worker: released first
};

}  // namespace engine
