/*
 * Turns the setting into a live store: an empty setting or "sqlite" creates the directory and
 * opens a file in it; anything else must parse as a Redis address, or a StoreError quotes the text
 * given.
 */
#include "app/leaderboard/OpenBoardStore.h"

#include "app/leaderboard/RedisBoardStore.h"
#include "app/leaderboard/SqliteBoardStore.h"

#include <charconv>

namespace leaderboard {

std::unique_ptr<BoardStore> OpenBoardStore(const std::string& setting, const std::filesystem::path& dataDirectory) {
    if (setting.empty() || setting == "sqlite") {
        std::error_code error;
        std::filesystem::create_directories(dataDirectory, error);
        if (error)
            throw StoreError("cannot create " + dataDirectory.string() + ": " + error.message());
        return std::make_unique<SqliteBoardStore>(dataDirectory / "leaderboard.db");
    }
    const std::string scheme = "redis://";
    const size_t colon = setting.rfind(':');
    if (setting.rfind(scheme, 0) != 0 || colon == std::string::npos || colon < scheme.size())
        throw StoreError("--store: expected sqlite or redis://HOST:PORT, got \"" + setting + "\"");
    const std::string host = setting.substr(scheme.size(), colon - scheme.size());
    const std::string portText = setting.substr(colon + 1);
    int port = 0;
    // The parse stops at the first non-digit, so the `end` check is what refuses "6379x".
    const auto [end, failure] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (host.empty() || failure != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
        throw StoreError("--store: expected sqlite or redis://HOST:PORT, got \"" + setting + "\"");
    return std::make_unique<RedisBoardStore>(host, port);
}

}  // namespace leaderboard
