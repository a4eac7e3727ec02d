// The score service's HTTP side: the JSON API under /v1 and the board's web page, in front of
// one BoardStore. Runs on cpp-httplib's thread pool; Stop() lets the requests in flight finish.
#pragma once

#include "app/leaderboard/BoardStore.h"
#include "app/leaderboard/RateLimiter.h"
#include "app/leaderboard/TopCache.h"
#include "app/leaderboard/TrustedProxies.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace leaderboard {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 takes any free port
    // Each open keep-alive connection holds a thread while it lasts.
    int threads = 64;
    double requestsPerSecond = 20;  // per client address; 0 turns the limit off
    // Whose X-Forwarded-For names the client; none: the connecting address is the client.
    TrustedProxies trustedProxies;
    // Empty turns the administrator API off.
    std::string adminToken;
};

class LeaderboardServer {
public:
    static constexpr size_t kMaxBodyBytes = 4096;
    // Connection requests the kernel keeps waiting for their accept.
    static constexpr int kListenBacklog = 1024;
    // Requests one kept-alive connection may carry.
    static constexpr size_t kKeepAliveRequests = 10000;

    LeaderboardServer(BoardStore& store, ServerSettings settings);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the listening socket; the port bound, or -1 when it cannot.
    int Bind();
    // Serves until Stop(), then waits for the requests in flight.
    void Run();
    // Safe from any thread, also before Run().
    void Stop();

    // Answers the bytes one connection sent as the network side would, in this process and
    // without a socket: each request in turn until the bytes run out or one closes the
    // connection. The bytes written back. Safe beside Run(); the fuzzer drives the routes so.
    std::string AnswerConnection(std::string_view bytes);

private:
    void AddRoutes();
    // The client a request is counted for by the rate limit.
    std::string ClientOf(const httplib::Request& request) const;

    BoardStore& store;
    ServerSettings settings;
    RateLimiter limiter;
    TopCache topCache;
    class HttpServer;
    std::unique_ptr<HttpServer> server;
    int listeningSocket = -1;
    std::atomic<bool> runEntered = false;
    std::atomic<bool> runFinished = false;
    std::atomic<bool> stopRequested = false;
};

}  // namespace leaderboard
