// The leaderboard service over HTTP (cpp-httplib) with short timeouts, one kept-alive connection.
#pragma once

#include "engine/sdk/LeaderboardTransport.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace httplib {
class Client;
struct Request;
}  // namespace httplib

namespace engine {

class HttpLeaderboardTransport : public LeaderboardTransport {
public:
    // The largest answer read. A board of 100 rows is under 30 KiB even with every name at its
    // longest in escaped characters; anything far larger is not the service's (or is broken),
    // and is given up as it arrives rather than read whole into memory.
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;

    // `url` is http://HOST:PORT (no path).
    explicit HttpLeaderboardTransport(const std::string& url);
    ~HttpLeaderboardTransport() override;

    LeaderboardAnswer Get(const std::string& path) override;
    LeaderboardAnswer PostJson(const std::string& path, const std::string& body) override;
    void Cancel() override;

    // Whether `url` is one this transport can use.
    static bool IsUsableUrl(const std::string& url);

private:
    LeaderboardAnswer Send(httplib::Request& request);

    std::unique_ptr<httplib::Client> client;
    std::atomic<bool> cancelled = false;
};

}  // namespace engine
