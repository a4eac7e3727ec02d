// What the advertising SDK hands back and forth: an ad request (it carries no targeting data),
// the data of its events, the reward of a rewarded video, and the banner's size and place.
#pragma once

#include <string>

namespace engine {

struct AdRequest {};

// The SDK object that raised an event. An identity to compare with, never to read through: the
// object may have been released by the time a relayed event runs.
using AdSender = const void*;

struct AdEventData {};

struct AdFailedEventData {
    std::string message;  // the SDK's own words, such as "No fill"
};

struct AdReward {
    std::string type;   // what the ad unit pays, as set up with the ad network
    double amount = 0;  // how much of it
};

enum class AdPosition { Bottom };

// Full screen width, the height the SDK picks for the device.
enum class AdSize { SmartBanner };

}  // namespace engine
