// How the simulated ad network behaves in a run: whether it serves at all, the share of loads
// that fill, how long a load takes, how long a rewarded video plays, and what it pays. Read from
// the `--ads` flag: "off", or a comma list such as "fill=0.8,delay=1.5,video=5".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct SimulatedAdSettings {
    bool enabled = true;         // off: every load fails and no banner is drawn
    double fill = 0.9;           // share of interstitial and video loads that fill, [0, 1]
    double delaySeconds = 1.5;   // real seconds a load takes, [0, 60]
    float videoSeconds = 10;     // real seconds a rewarded video plays, [1, 120]
    float interstitialLock = 2;  // real seconds before an interstitial can be closed
    std::string rewardType = "reward";
    double rewardAmount = 1;
    std::string houseAd = "House ad";  // what the banner advertises while no paid ad fills it
    std::string houseAdRussian;        // the same in Russian; empty: `houseAd` in every language
    std::uint64_t seed = 1;            // which loads fail, for a replayable run

    static SimulatedAdSettings Off();
    // Empty on success, else what is wrong with the text; `out` changes only on success.
    static std::string Parse(std::string_view text, SimulatedAdSettings& out);
};

}  // namespace engine
