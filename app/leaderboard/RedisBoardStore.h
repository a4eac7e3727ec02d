// The shared store: a Redis sorted set ranks the players, a hash holds each player's best, name
// and place in the set, and one key per submission remembers it for a week. Every change is one
// Lua script, so several service processes can share the board without races. All keys carry
// one hash tag, so that on a Redis Cluster the board lives in one slot and the scripts may run.
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;

namespace leaderboard {

class RedisBoardStore : public BoardStore {
public:
    // Connects to `host:port` at once, to fail early; throws StoreError when it cannot.
    RedisBoardStore(std::string host, int port);
    ~RedisBoardStore() override;
    RedisBoardStore(const RedisBoardStore&) = delete;
    RedisBoardStore& operator=(const RedisBoardStore&) = delete;

    SubmitResult Submit(const Score& score) override;
    std::vector<Standing> Top(int limit) override;
    std::optional<Standing> Find(const std::string& player) override;
    bool Remove(const std::string& player) override;
    bool Healthy() override;
    const char* Kind() const override { return "redis"; }

private:
    class Connection;  // one borrowed connection for one call

    redisContext* Open() const;
    redisContext* Borrow();
    void Return(redisContext* context, bool healthy);

    std::string host;
    int port;
    std::mutex mutex;
    std::vector<redisContext*> idle;
    std::mutex digestsMutex;
    std::map<const char*, std::string> digests;  // script text → its digest
};

}  // namespace leaderboard
