// The SDK's timed task thread.
#include "engine/sdk/SdkWorker.h"

namespace engine {

// Post puts a task into the shared queue and wakes Loop, which sleeps until the earliest one is
// due. The mutex guards the queue and is released while a task runs, so a task may call Post
// itself.
SdkWorker::SdkWorker() : thread([this] { Loop(); }) {}

SdkWorker::~SdkWorker() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void SdkWorker::Post(std::function<void()> task, double seconds) {
    const auto delay =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
    {
        const std::lock_guard lock(mutex);
        tasks.push({Clock::now() + delay, posted++, std::move(task)});
    }
    wake.notify_all();
}

void SdkWorker::Loop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (tasks.empty()) {
            wake.wait(lock);
            continue;
        }
        if (const Clock::time_point due = tasks.top().due; Clock::now() < due) {
            // A task posted during this wait may be due sooner, so every wake looks at the top
            // again.
            wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> run = tasks.top().run;
        tasks.pop();
        lock.unlock();
        run();
        lock.lock();
    }
}

}  // namespace engine
