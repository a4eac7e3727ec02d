// One stored result of the leaderboard: a player's name and score.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct LeaderboardEntry {
    std::string playerName;  // UTF-8
    std::int32_t score = 0;

    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};

}  // namespace engine
