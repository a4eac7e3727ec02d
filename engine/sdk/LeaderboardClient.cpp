// Leaderboard entries kept sorted in memory; the backend stores them.
#include "engine/sdk/LeaderboardClient.h"

#include "engine/platform/DataDirectory.h"
#include "engine/sdk/LocalLeaderboardBackend.h"

#include <algorithm>

namespace engine {
namespace {

bool HigherScore(const LeaderboardEntry& a, const LeaderboardEntry& b) {
    return a.score > b.score;
}

std::unique_ptr<LeaderboardBackend> DefaultBackend() {
    const std::filesystem::path directory = DataDirectory::Get();
    return std::make_unique<LocalLeaderboardBackend>(directory.empty() ? directory : directory / "leaderboard.db");
}

}  // namespace

LeaderboardClient::LeaderboardClient() = default;
LeaderboardClient::~LeaderboardClient() = default;

void LeaderboardClient::SetBackend(std::unique_ptr<LeaderboardBackend> replacement) {
    backend = std::move(replacement);
    loaded = false;
}

void LeaderboardClient::EnsureLoaded() const {
    if (loaded)
        return;
    auto& self = const_cast<LeaderboardClient&>(*this);
    if (!self.backend)
        self.backend = DefaultBackend();
    entries = self.backend->LoadEntries();
    std::stable_sort(entries.begin(), entries.end(), HigherScore);
    loaded = true;
}

void LeaderboardClient::AddScore(const std::string& playerName, std::int32_t score) {
    EnsureLoaded();
    const LeaderboardEntry entry{playerName, score};
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, HigherScore), entry);
    backend->Submit(entry);
}

std::vector<LeaderboardEntry> LeaderboardClient::GetEntries() const {
    EnsureLoaded();
    return entries;
}

}  // namespace engine
