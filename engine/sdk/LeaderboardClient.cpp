// Leaderboard entries kept sorted in memory; the backend stores them.
#include "engine/sdk/LeaderboardClient.h"

#include "engine/platform/DataDirectory.h"
#include "engine/sdk/LeaderboardRows.h"
#include "engine/sdk/LocalLeaderboardBackend.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"

namespace engine {
namespace {

std::string& ServiceUrl() {
    static std::string url;
    return url;
}

std::unique_ptr<LeaderboardBackend> DefaultBackend() {
    const std::filesystem::path directory = DataDirectory::Get();
    if (!ServiceUrl().empty())
        return OnlineLeaderboardBackend::ForThisInstall(ServiceUrl(), directory);
    // An empty directory is passed on as it is: joined to the file name it would give a relative
    // path, and the board would land in the working directory.
    return std::make_unique<LocalLeaderboardBackend>(directory.empty() ? directory : directory / "leaderboard.db");
}

}  // namespace

void LeaderboardClient::UseService(std::string url) {
    ServiceUrl() = std::move(url);
}

LeaderboardClient::LeaderboardClient() = default;
LeaderboardClient::~LeaderboardClient() = default;

// The old rows stay in memory until the next EnsureLoaded overwrites them; a null replacement
// makes that load pick the default backend.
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
    SortRows(entries);
    loaded = true;
}

void LeaderboardClient::Update() {
    // A backend is in place whenever loaded is true, so this test also guards the pointer.
    if (loaded)
        backend->Poll();
}

void LeaderboardClient::AddScore(const std::string& playerName, std::int32_t score) {
    // Loading comes before Submit: a load made afterwards could already return this score, and the
    // insert would then add it twice.
    EnsureLoaded();
    const LeaderboardEntry entry{playerName, score};
    if (backend->KeepsBestPerPlayer())
        MergeOwnBest(entries, entry);
    else
        InsertRow(entries, entry);
    backend->Submit(entry);
}

std::vector<LeaderboardEntry> LeaderboardClient::GetEntries() const {
    EnsureLoaded();
    if (auto update = backend->TakeUpdate()) {
        // The update replaces the whole list, including rows AddScore put in.
        entries = std::move(*update);
        SortRows(entries);
    }
    return entries;
}

}  // namespace engine
