// The shared store: a Redis sorted set ranks the players by a number made of their best score
// and the order in which they reached it, a hash holds their names, and one key per submission
// remembers it for a week. No scripts: every change is a plain command that is safe whatever
// another service process does at the same time, so several of them can share the board; the
// submissions go to Redis in pipelines, many in each round trip. On a Redis Cluster it follows the nodes' MOVED and ASK
// redirections to the node that serves the board's slot. All keys carry one hash tag, so that on
// a Redis Cluster the board lives in one slot and a pipeline goes to one node.
#pragma once

#include "app/leaderboard/BoardStore.h"
#include "app/leaderboard/RedisConnection.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct redisReply;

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
    enum class Claim : int;  // how far an earlier attempt of a submission got
    static Claim ClaimOf(const redisReply* prior, const std::string& fingerprint);
    struct Job {
        const Score* score = nullptr;
        SubmitResult result;
        std::exception_ptr error;
        bool done = false;
        std::condition_variable answered;
        // Between its two round trips: its key, what the key held and the tie it took.
        std::string key;
        std::string fingerprint;
        Claim claim{};
        std::int64_t tie = 0;
    };
    // New submissions that go out in one round trip, at most.
    static constexpr size_t kMaxBatch = 64;
    // Sender loops, each on a connection of its own, so that Redis has the next pipeline to read
    // while the service handles the answers of the last one (two did best under the bench's load;
    // more make each pipeline shorter and Redis's share of every round trip dearer).
    static constexpr int kSenders = 2;

    // A sender's loop: one pipeline after another, each holding the writes of the submissions
    // it claimed in the one before and the claims of those that came since, so that every round
    // trip carries both halves and a submission takes two.
    void SendLoop();
    // One such round trip. `claimed` becomes the submissions it claimed; what it answered goes
    // to `finished`. `whileSent` runs while Redis works on the pipeline: the sender hands out the
    // answers of the round trip before then, off the path of this one.
    void Cycle(std::vector<Job*>& claimed, const std::vector<Job*>& fresh, std::vector<Job*>& finished,
               const std::function<void()>& whileSent);

    RedisNodes nodes;

    std::mutex jobsMutex;  // guards waiting, stopping and every job's `done`; the senders share `waiting`
    std::condition_variable arrived;
    std::vector<Job*> waiting;  // submitted, not yet sent
    bool stopping = false;
    std::vector<std::thread> senders;
};

}  // namespace leaderboard
