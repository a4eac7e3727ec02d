// An ad network for tests: it loads nothing by itself and counts what the game asks of it; a
// test decides when an ad is loaded and raises the SDK's events itself, from any thread.
#pragma once

#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/RewardedVideoAd.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace testing_support {

// Destroy calls are noted on the network: a released object is gone and cannot be asked.
using DestroyedAds = std::vector<const void*>;

class FakeBanner : public engine::BannerView {
public:
    explicit FakeBanner(DestroyedAds& destroyed) : destroyed(destroyed) {}
    void LoadAd(const engine::AdRequest&) override { ++loads; }
    void Destroy() override { destroyed.push_back(this); }
    int loads = 0;
    DestroyedAds& destroyed;
};

class FakeInterstitial : public engine::InterstitialAd {
public:
    explicit FakeInterstitial(DestroyedAds& destroyed) : destroyed(destroyed) {}
    void LoadAd(const engine::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded.exchange(false))
            ++shows;
    }
    void Destroy() override { destroyed.push_back(this); }
    std::atomic<bool> loaded{false};
    int loads = 0;
    int shows = 0;
    DestroyedAds& destroyed;
};

class FakeRewardedVideo : public engine::RewardedVideoAd {
public:
    void LoadAd(const engine::AdRequest&, const std::string& adUnitId) override {
        ++loads;
        lastAdUnit = adUnitId;
    }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded.exchange(false))
            ++shows;
    }
    std::atomic<bool> loaded{false};
    int loads = 0;
    int shows = 0;
    std::string lastAdUnit;
};

class FakeAdNetwork : public engine::AdNetwork {
public:
    // Installs a new fake network and returns it (owned by the installation).
    static FakeAdNetwork& Install();

    void Initialize(const std::string& appId) override { initialized.push_back(appId); }
    std::unique_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::AdSize,
                                                     engine::AdPosition) override;
    std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    engine::RewardedVideoAd& RewardedVideo() override { return rewarded; }

    bool WasDestroyed(const void* ad) const {
        return std::find(destroyed.begin(), destroyed.end(), ad) != destroyed.end();
    }

    std::vector<std::string> initialized;  // the app identifiers, one per start
    // Every banner and interstitial made; valid only while the game holds it (a replaced
    // interstitial is freed).
    std::vector<FakeBanner*> banners;
    std::vector<FakeInterstitial*> interstitials;
    DestroyedAds destroyed;
    FakeRewardedVideo rewarded;
};

}  // namespace testing_support

namespace testing_support {

// Installs a fake network for one test and leaves none behind (the next run gets the default
// network again). Declare it before the test's engine, so that it outlives the game's objects.
struct FakeAdNetworkScope {
    FakeAdNetwork& network = FakeAdNetwork::Install();
    FakeAdNetworkScope() = default;
    FakeAdNetworkScope(const FakeAdNetworkScope&) = delete;
    FakeAdNetworkScope& operator=(const FakeAdNetworkScope&) = delete;
    ~FakeAdNetworkScope() { engine::AdNetwork::Install(nullptr); }
};

}  // namespace testing_support
