// Where the leaderboard client keeps its entries: locally by default; an online service later.
#pragma once

#include "engine/sdk/LeaderboardEntry.h"

#include <optional>
#include <vector>

namespace engine {

class LeaderboardBackend {
public:
    virtual ~LeaderboardBackend() = default;

    // Every entry the backend knows, in any order. Called once when the client starts.
    virtual std::vector<LeaderboardEntry> LoadEntries() = 0;
    // Hands one new entry over; must return at once (the work happens elsewhere).
    virtual void Submit(const LeaderboardEntry& entry) = 0;
    // True when the board holds one row per player, their best, as an online board does; a new
    // score of this player then replaces their own row instead of adding one.
    virtual bool KeepsBestPerPlayer() const { return false; }
    // A newer board than the one loaded, once, when the backend has fetched one since.
    virtual std::optional<std::vector<LeaderboardEntry>> TakeUpdate() { return std::nullopt; }
    // Called every frame: a backend without a thread of its own does its work here.
    virtual void Poll() {}
};

}  // namespace engine
