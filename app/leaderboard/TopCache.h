// Answers built from the board's best rows (a top list's JSON, the web page), each kept until the
// store's top changes. A top list is read far more often than the top changes, and building one
// costs a store query and its encoding; a kept answer costs one look at the store's TopVersion().
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace leaderboard {

class TopCache {
public:
    // One slot for each top list length (1 to kTopRows) and one for the page.
    static constexpr int kSlots = kTopRows + 1;
    static constexpr int kPageSlot = kTopRows;
    static int TopListSlot(int limit) { return limit - 1; }

    explicit TopCache(BoardStore& store) : store(store) {}

    // The answer of `slot`, made by `build` (which reads the store) when the top has changed
    // since it was last made. Safe from many threads at once.
    std::shared_ptr<const std::string> Get(int slot, const std::function<std::string()>& build);

private:
    struct Kept {
        std::uint64_t version = 0;
        std::shared_ptr<const std::string> answer;  // none until first built
    };

    BoardStore& store;
    std::mutex mutex;
    std::array<Kept, kSlots> kept;
};

}  // namespace leaderboard
