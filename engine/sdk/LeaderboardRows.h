// Sorting and merging of leaderboard rows shared by the client and its backends.
#pragma once

#include "engine/sdk/LeaderboardEntry.h"

#include <vector>

namespace engine {

// Highest score first; equal scores keep their order.
void SortRows(std::vector<LeaderboardEntry>& rows);

// Puts `entry` into sorted `rows` after the rows of the same score.
void InsertRow(std::vector<LeaderboardEntry>& rows, const LeaderboardEntry& entry);

// The player's own row (the one marked own) takes `entry`'s name, and its score when higher,
// moving to its new place; without an own row, `entry` is inserted as one.
void MergeOwnBest(std::vector<LeaderboardEntry>& rows, LeaderboardEntry entry);

}  // namespace engine
