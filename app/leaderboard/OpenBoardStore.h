// Chooses the store from the --store setting: "sqlite" (the default) keeps the board in
// `dataDirectory`/leaderboard.db; "redis://HOST:PORT" uses a shared Redis.
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace leaderboard {

// Throws StoreError when the setting is malformed or the store cannot be reached.
std::unique_ptr<BoardStore> OpenBoardStore(const std::string& setting, const std::filesystem::path& dataDirectory);

}  // namespace leaderboard
