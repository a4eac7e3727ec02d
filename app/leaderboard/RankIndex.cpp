/*
 * Keeps a sorted tree of keys and a map from player to key in step under one lock; the map is what
 * lets a changed or removed player's old key be found in the tree.
 */
#include "app/leaderboard/RankIndex.h"

#include <mutex>

namespace leaderboard {

void RankIndex::Set(const std::string& player, std::int64_t score, std::int64_t reached) {
    std::unique_lock lock(mutex);
    const Key key{-score, reached};
    auto [position, added] = keys.try_emplace(player, key);
    if (!added) {
        tree.erase(position->second);
        position->second = key;
    }
    tree.insert(key);
}

void RankIndex::Erase(const std::string& player) {
    std::unique_lock lock(mutex);
    const auto position = keys.find(player);
    if (position == keys.end())
        return;
    tree.erase(position->second);
    keys.erase(position);
}

std::int64_t RankIndex::RankOf(std::int64_t score, std::int64_t reached) const {
    std::shared_lock lock(mutex);
    // Counts the keys sorting strictly before this one: with (-50, 1) and (-40, 2) held, score 40
    // reached at 2 gives 1 + 1 = 2.
    return static_cast<std::int64_t>(tree.order_of_key(Key{-score, reached})) + 1;
}

}  // namespace leaderboard
