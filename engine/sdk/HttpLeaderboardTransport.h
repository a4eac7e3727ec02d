// The leaderboard service over HTTP (cpp-httplib) with short timeouts, one kept-alive connection.
#pragma once

#include "engine/sdk/LeaderboardTransport.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace httplib {
class Client;
}

namespace engine {

class HttpLeaderboardTransport : public LeaderboardTransport {
public:
    // `url` is http://HOST:PORT (no path).
    explicit HttpLeaderboardTransport(const std::string& url);
    ~HttpLeaderboardTransport() override;

    LeaderboardAnswer Get(const std::string& path) override;
    LeaderboardAnswer PostJson(const std::string& path, const std::string& body) override;
    void Cancel() override;

    // Whether `url` is one this transport can use.
    static bool IsUsableUrl(const std::string& url);

private:
    std::unique_ptr<httplib::Client> client;
    std::atomic<bool> cancelled = false;
};

}  // namespace engine
