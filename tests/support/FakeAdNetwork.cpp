// The test ad network.
#include "support/FakeAdNetwork.h"

namespace testing_support {

// Puts a fake network in place of the current one and hands out fake ads that the test can
// inspect. The reference is taken before ownership moves to the installation.
FakeAdNetwork& FakeAdNetwork::Install() {
    auto network = std::make_unique<FakeAdNetwork>();
    FakeAdNetwork& installed = *network;
    engine::AdNetwork::Install(std::move(network));
    return installed;
}

std::unique_ptr<engine::BannerView> FakeAdNetwork::CreateBanner(const std::string&, engine::AdSize,
                                                                engine::AdPosition) {
    // The banner writes to the network's own list, so its Destroy call stays recorded after the
    // banner is freed.
    auto banner = std::make_unique<FakeBanner>(destroyed);
    banners.push_back(banner.get());
    return banner;
}

std::unique_ptr<engine::InterstitialAd> FakeAdNetwork::CreateInterstitial(const std::string&) {
    auto interstitial = std::make_unique<FakeInterstitial>(destroyed);
    interstitials.push_back(interstitial.get());
    return interstitial;
}

}  // namespace testing_support
