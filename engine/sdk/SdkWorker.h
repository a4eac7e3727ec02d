// The thread an SDK does its work on: tasks run one at a time, each at its due time, those due
// at the same moment in the order they were posted. Destruction drops what is still waiting
// and joins the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class SdkWorker {
public:
    SdkWorker();
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Any thread. `seconds` of real time from now, >= 0.
    void Post(std::function<void()> task, double seconds = 0);

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void Loop();

    std::mutex mutex;
    std::condition_variable wake;
    std::priority_queue<Task, std::vector<Task>, Later> tasks;
    std::uint64_t posted = 0;
    bool stopping = false;
    std::thread thread;  // last: it starts once everything above exists
};

}  // namespace engine
