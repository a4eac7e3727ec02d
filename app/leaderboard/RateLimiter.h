// A token bucket per client address: `perSecond` requests a second on average, bursts up to
// twice that. Idle buckets are forgotten so that many addresses cannot fill the memory.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // 0 requests a second turns the limit off.
    explicit RateLimiter(double perSecond);

    // 0 when the request may go on, else the whole seconds after which it may be tried again.
    int SecondsToWait(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };

    void ForgetIdle(Clock::time_point now);

    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep;
};

}  // namespace leaderboard
