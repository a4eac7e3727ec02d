// The shared store: a Redis sorted set ranks the players, a hash holds each player's best, name
// and place in the set, and one key per submission remembers it for a week. Every change is one
// Lua script, so several service processes can share the board without races; the submissions
// that arrive together go in one script run. On a Redis Cluster it follows the nodes' MOVED and
// ASK redirections to the node that serves the board's slot. All keys carry
// one hash tag, so that on a Redis Cluster the board lives in one slot and the scripts may run.
#pragma once

#include "app/leaderboard/BatchQueue.h"
#include "app/leaderboard/BoardStore.h"

#include <exception>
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
    std::uint64_t TopVersion() override;
    bool Healthy() override;
    const char* Kind() const override { return "redis"; }

private:
    class Connection;  // one borrowed connection for one call
    struct Job {
        const Score* score = nullptr;
        SubmitResult result;
        std::exception_ptr error;
        bool done = false;
    };
    // Submissions that arrive while a batch runs wait for the next one, of at most this many.
    static constexpr size_t kMaxBatch = 64;
    // Batches on their way to Redis at once, each on a connection of its own.
    static constexpr int kSenders = 2;
    // Cluster redirections followed for one command (a slot moves once, perhaps twice).
    static constexpr int kMaxRedirections = 5;

    void SendBatch(const std::vector<Job*>& batch);

    redisContext* Open();  // to the node that serves the board now
    redisContext* Connect(const std::string& toHost, int toPort) const;
    // A cluster node said the board's slot is served at `host:port` now (an empty host: the same).
    void MoveTo(const std::string& toHost, int toPort);
    redisContext* Borrow();
    void Return(redisContext* context, bool healthy);

    std::mutex mutex;  // guards host, port and idle
    std::string host;
    int port;
    std::vector<redisContext*> idle;
    // The submissions that came while the batches before ran form the next one; it goes out
    // while another still runs, so that Redis does not wait for the service between them.
    BatchQueue<Job> sends{kSenders, kMaxBatch};
    std::mutex digestsMutex;
    std::map<const char*, std::string> digests;  // script text → its digest
};

}  // namespace leaderboard
