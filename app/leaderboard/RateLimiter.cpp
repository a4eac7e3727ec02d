/*
 * Refills a client's bucket for the time since its last request, then spends a token or works out
 * the wait, all under one mutex.
 */
#include "app/leaderboard/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace leaderboard {

// Below half a request a second, twice the rate is under one token and no request could pass,
// hence the floor of 1.
RateLimiter::RateLimiter(double perSecond) : perSecond(perSecond), burst(std::max(1.0, 2 * perSecond)) {}

int RateLimiter::SecondsToWait(const std::string& client, Clock::time_point now) {
    if (perSecond <= 0)
        return 0;
    std::lock_guard lock(mutex);
    ForgetIdle(now);
    auto [position, added] = buckets.try_emplace(client, Bucket{burst, now});
    Bucket& bucket = position->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // Another thread may have stored a later time while this one waited for the lock; the clamp
    // keeps that from taking tokens away.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    // Rounded up so the missing part has refilled by then: 0.5 tokens at 0.1 a second gives 5.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perSecond)));
}

void RateLimiter::ForgetIdle(Clock::time_point now) {
    // A bucket idle long enough to be full again is the same as no bucket.
    const auto refill = std::chrono::duration<double>(burst / perSecond + 1);
    if (now - lastSweep < std::chrono::seconds(10))
        return;
    lastSweep = now;
    std::erase_if(buckets, [&](const auto& item) { return now - item.second.updated > refill; });
}

}  // namespace leaderboard
