// Where the leaderboard client keeps its entries: locally by default; an online service later.
#pragma once

#include "engine/sdk/LeaderboardEntry.h"

#include <vector>

namespace engine {

class LeaderboardBackend {
public:
    virtual ~LeaderboardBackend() = default;

    // Every entry the backend knows, in any order. Called once when the client starts.
    virtual std::vector<LeaderboardEntry> LoadEntries() = 0;
    // Hands one new entry over; must return at once (the work happens elsewhere).
    virtual void Submit(const LeaderboardEntry& entry) = 0;
};

}  // namespace engine
