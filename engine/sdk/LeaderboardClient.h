// The leaderboard client the match hands its result to: adds a score without waiting and gives
// the current entries, highest score first. Backed locally unless a service is named (then
// online, see OnlineLeaderboardBackend) or another backend is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/sdk/LeaderboardBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class LeaderboardClient : public Component {
public:
    LeaderboardClient();
    ~LeaderboardClient() override;

    void AddScore(const std::string& playerName, std::int32_t score);
    // A new list, highest score first; equal scores keep the order they arrived in. Empty when
    // there are no entries.
    std::vector<LeaderboardEntry> GetEntries() const;

    // Clients created from now on talk to the score service at `url` (http://HOST:PORT); empty
    // goes back to the local board.
    static void UseService(std::string url);

    // Replaces the backend (before the first use); the entries are reloaded from it.
    void SetBackend(std::unique_ptr<LeaderboardBackend> backend);
    LeaderboardBackend* Backend() const { return backend.get(); }

protected:
    // Fetches the entries as the scene starts, so that everything that reads them later (the
    // leaderboard rows at the end of a match) finds them there and not still on their way.
    void Start() override { EnsureLoaded(); }
    void Update() override;

private:
    void EnsureLoaded() const;

    std::unique_ptr<LeaderboardBackend> backend;
    mutable std::vector<LeaderboardEntry> entries;  // sorted
    mutable bool loaded = false;
};

}  // namespace engine
