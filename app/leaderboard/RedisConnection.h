// Talking to the Redis that holds the board. `RedisNodes` knows the node that serves the board
// now and keeps idle connections to it; a `RedisConnection`, borrowed from it for one call,
// sends pipelines and follows a Redis Cluster's MOVED and ASK redirections.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace leaderboard {

using RedisCommand = std::vector<std::string>;  // a command and its arguments

struct RedisReplyDeleter {
    void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyDeleter>;

// `reply`, unless it is an error reply, which throws StoreError.
const redisReply* Checked(const redisReply* reply);

class RedisNodes {
public:
    RedisNodes(std::string host, int port) : host(std::move(host)), port(port) {}
    ~RedisNodes();
    RedisNodes(const RedisNodes&) = delete;
    RedisNodes& operator=(const RedisNodes&) = delete;

    // Cluster redirections followed for one command (a slot moves once, perhaps twice).
    static constexpr int kMaxRedirections = 5;

    redisContext* Open();  // to the node that serves the board now
    redisContext* Connect(const std::string& toHost, int toPort) const;
    // A cluster node said the board's slot is served at `host:port` now (an empty host: the same).
    void MoveTo(const std::string& toHost, int toPort);
    redisContext* Borrow();
    void Return(redisContext* context, bool healthy);

private:
    std::mutex mutex;  // guards host, port and idle
    std::string host;
    int port;
    std::vector<redisContext*> idle;
};

// One connection borrowed for one call; it goes back to the pool unless it failed.
class RedisConnection {
public:
    explicit RedisConnection(RedisNodes& nodes);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Sends `commands` in one pipeline and answers their replies in order, error replies as Redis
    // gave them; no answer throws. On a Redis Cluster a node that does not serve the board's slot
    // redirects: MOVED (the slot is served elsewhere now: every later command goes there) or ASK
    // (it is being moved: the redirected commands of this pipeline go there, each announced by
    // ASKING). A MULTI ... EXEC run is one unit: redirected, Redis ran none of it, and it is sent
    // again whole. `whileSent`, when given, runs once the pipeline has gone out, while Redis
    // works on it.
    std::vector<RedisReply> Pipeline(const std::vector<RedisCommand>& commands,
                                     const std::function<void()>& whileSent = {});
    // One command; an error reply throws.
    RedisReply Command(const RedisCommand& words);
    // `commands` in one MULTI ... EXEC, so that no other client's command comes between them; the
    // replies of EXEC (an array, one for each command). An error reply throws.
    RedisReply Transaction(const std::vector<RedisCommand>& commands);

private:
    // Commands [first, first + count) of a pipeline, redirected together.
    struct Unit {
        size_t first = 0;
        size_t count = 1;
    };

    static std::vector<Unit> UnitsOf(const std::vector<RedisCommand>& commands);
    void SendUnits(redisContext* on, bool asking, const std::vector<RedisCommand>& commands,
                   const std::vector<Unit>& units, std::vector<RedisReply>& replies,
                   const std::function<void()>& whileSent);
    void Append(redisContext* on, const RedisCommand& words);
    RedisReply Receive(redisContext* on);
    // The connection cannot be used again: what was sent on it may be answered half.
    [[noreturn]] void Fail(redisContext* on);

    RedisNodes& nodes;
    redisContext* context;
    bool healthy = true;
};

}  // namespace leaderboard
