// The local leaderboard's file (leaderboard.db) as a player's disk may hold it. Loading must
// not fail, and a score submitted afterwards must be on the board loaded next.
#include "engine/sdk/LocalLeaderboardBackend.h"
#include "fuzz/FileInput.h"
#include "fuzz/Harnesses.h"

#include <algorithm>

namespace fuzz {

int FuzzLocalBoardFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteAlone("local-board", "leaderboard.db", data, size);
    engine::LocalLeaderboardBackend backend(file);
    (void)backend.LoadEntries();
    const engine::LeaderboardEntry entry{"FuzzPlayer", 1234, false};
    backend.Submit(entry);
    const std::vector<engine::LeaderboardEntry> after = backend.LoadEntries();
    Require(std::find(after.begin(), after.end(), entry) != after.end(), "a submitted score is not on the board");
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzLocalBoardFile)
