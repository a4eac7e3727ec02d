#include "app/leaderboard/TopCache.h"

#include <stdexcept>

namespace leaderboard {

std::shared_ptr<const std::string> TopCache::Get(int slot, const std::function<std::string()>& build) {
    if (slot < 0 || slot >= kSlots)
        throw std::out_of_range("no such answer slot");
    Kept& mine = kept[static_cast<size_t>(slot)];
    // The version is read before the rows: an answer built from rows newer than its version is
    // only rebuilt once more, never served after a change it does not show.
    const std::uint64_t version = store.TopVersion();
    {
        std::lock_guard lock(mutex);
        if (mine.answer && mine.version == version)
            return mine.answer;
    }
    auto answer = std::make_shared<const std::string>(build());
    std::lock_guard lock(mutex);
    mine = {version, answer};
    return answer;
}

}  // namespace leaderboard
