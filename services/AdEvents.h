// The ad service's event types: multicast events with the sender and the SDK's event data.
#pragma once

#include "engine/core/Event.h"
#include "engine/sdk/AdTypes.h"

using AdEvent = engine::Event<engine::AdSender, const engine::AdEventData&>;
using AdFailedEvent = engine::Event<engine::AdSender, const engine::AdFailedEventData&>;
using AdRewardEvent = engine::Event<engine::AdSender, const engine::AdReward&>;
