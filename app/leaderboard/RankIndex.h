// The ranks of the SQLite store's players in memory: an order-statistics tree of (score, when it
// was reached), so that a player's rank costs O(log n) instead of a count over every row above
// them. The store fills it when it opens and changes it with each commit; one process owns a
// store file.
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace leaderboard {

class RankIndex {
public:
    // The player's row now holds `score`, first reached at `reached`.
    void Set(const std::string& player, std::int64_t score, std::int64_t reached);
    void Erase(const std::string& player);
    // The rank (from 1) of a row with this score and reach among the rows held.
    std::int64_t RankOf(std::int64_t score, std::int64_t reached) const;

private:
    using Key = std::pair<std::int64_t, std::int64_t>;  // (−score, reached): the best sorts first
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    mutable std::shared_mutex mutex;
    Tree tree;
    std::unordered_map<std::string, Key> keys;
};

}  // namespace leaderboard
