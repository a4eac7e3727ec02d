// Group work of the stores: callers that arrive while earlier batches run wait, and go out
// together in the next one, run on the thread of one of them. So one synced commit (SQLite) or
// one script run (Redis) serves every submission that came meanwhile.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <vector>

// `Job` has a `bool done`, set here once a batch holding the job has run.
template <typename Job>
class BatchQueue {
public:
    // At most `inFlight` batches run at once, each of at most `maxBatch` jobs.
    explicit BatchQueue(int inFlight, std::size_t maxBatch = std::numeric_limits<std::size_t>::max())
        : inFlight(inFlight), maxBatch(maxBatch) {}

    // Queues `job` and returns once a batch holding it has run, here or on another caller's
    // thread. `runBatch(const std::vector<Job*>&)` runs outside the lock.
    template <typename RunBatch>
    void Run(Job& job, RunBatch&& runBatch) {
        std::unique_lock lock(mutex);
        queue.push_back(&job);
        while (!job.done) {
            if (running >= inFlight || queue.empty()) {  // queue empty: another caller took this job
                ran.wait(lock);
                continue;
            }
            ++running;
            const std::size_t count = std::min(queue.size(), maxBatch);
            const std::vector<Job*> batch(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            lock.unlock();
            runBatch(batch);
            lock.lock();
            --running;
            for (Job* done : batch)
                done->done = true;
            ran.notify_all();
        }
    }

private:
    const int inFlight;
    const std::size_t maxBatch;
    std::mutex mutex;
    std::condition_variable ran;
    std::vector<Job*> queue;
    int running = 0;
};
