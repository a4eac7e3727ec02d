// How the online leaderboard reaches its service: one request at a time, answered or not. The
// game's HTTP transport blocks on its own thread; a platform without threads brings one that
// answers from its own event loop.
#pragma once

#include <string>

namespace engine {

struct LeaderboardAnswer {
    int status = 0;  // 0: no answer (service down, network gone, timed out)
    std::string body;
};

class LeaderboardTransport {
public:
    virtual ~LeaderboardTransport() = default;
    virtual LeaderboardAnswer Get(const std::string& path) = 0;
    virtual LeaderboardAnswer PostJson(const std::string& path, const std::string& body) = 0;
    // Makes a request in progress give up at once (from another thread); later ones fail fast.
    virtual void Cancel() {}
};

}  // namespace engine
