// Hands work from another thread (an SDK's callbacks) to the main thread: any thread posts, the
// main thread runs what was posted, in the order it was posted, when it asks.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
public:
    // Any thread.
    void Post(std::function<void()> task);
    // Main thread. Runs the tasks posted before the call; tasks they post wait for the next call.
    void RunPending();
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

}  // namespace engine
