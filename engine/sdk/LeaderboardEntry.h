// One stored result of the leaderboard: a player's name and score, and whether it is this
// player's own row (an online board holds other players' rows too).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LeaderboardEntry {
    std::string playerName;  // UTF-8
    std::int32_t score = 0;
    bool own = false;

    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};

}  // namespace engine
