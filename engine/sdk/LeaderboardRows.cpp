/*
 * Keeps leaderboard rows in descending score order, equal scores in order of arrival. InsertRow
 * finds its place by binary search, so the rows it and MergeOwnBest get must already be sorted, as
 * SortRows leaves them.
 */
#include "engine/sdk/LeaderboardRows.h"

#include <algorithm>

namespace engine {
namespace {

bool HigherScore(const LeaderboardEntry& a, const LeaderboardEntry& b) {
    return a.score > b.score;
}

}  // namespace

void SortRows(std::vector<LeaderboardEntry>& rows) {
    std::stable_sort(rows.begin(), rows.end(), HigherScore);
}

void InsertRow(std::vector<LeaderboardEntry>& rows, const LeaderboardEntry& entry) {
    rows.insert(std::upper_bound(rows.begin(), rows.end(), entry, HigherScore), entry);
}

// With an own row of 50, a 40 or 50 only renames it; a 60 erases it and goes in behind other rows
// of 60.
void MergeOwnBest(std::vector<LeaderboardEntry>& rows, LeaderboardEntry entry) {
    entry.own = true;
    const auto own = std::find_if(rows.begin(), rows.end(), [](const LeaderboardEntry& row) { return row.own; });
    if (own != rows.end()) {
        if (entry.score <= own->score) {
            own->playerName = entry.playerName;
            return;
        }
        rows.erase(own);
    }
    InsertRow(rows, entry);
}

}  // namespace engine
