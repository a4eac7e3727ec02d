// Group work: callers that arrive while earlier batches run wait, and go out together in the
// next one, run on the thread of one of them. So one synced commit of the SQLite store serves
// every submission that came meanwhile. (The Redis store has sender threads of its own, since a
// submission there takes two round trips that different batches share.)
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
    // thread. `runBatch(const std::vector<Job*>&)` runs outside the lock. Each caller is woken
    // only for its own job (done, or its turn to run the next batch), not whenever any batch
    // ends: with dozens of callers waiting, waking them all for every batch cost more CPU than
    // the batches.
    template <typename RunBatch>
    void Run(Job& job, RunBatch&& runBatch) {
        std::condition_variable wake;  // outlives every notify: notifiers hold the lock, and
                                       // this caller leaves only after seeing `done` under it
        std::unique_lock lock(mutex);
        queue.push_back({&job, &wake});
        while (!job.done) {
            if (running >= inFlight || queue.empty()) {  // queue empty: another caller took this job
                wake.wait(lock);
                continue;
            }
            ++running;
            const std::size_t count = std::min(queue.size(), maxBatch);
            const std::vector<Waiting> taken(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            WakeNextRunner();  // another batch may go out beside this one
            std::vector<Job*> batch;
            for (const Waiting& waiting : taken)
                batch.push_back(waiting.job);
            lock.unlock();
            runBatch(batch);
            lock.lock();
            --running;
            for (const Waiting& waiting : taken) {
                waiting.job->done = true;
                if (waiting.wake != &wake)
                    waiting.wake->notify_one();
            }
            if (job.done)  // else this caller runs the next batch itself
                WakeNextRunner();
        }
    }

private:
    const int inFlight;
    const std::size_t maxBatch;
    struct Waiting {
        Job* job;
        std::condition_variable* wake;  // its caller's
    };

    // With the lock held: the first caller still waiting runs the next batch if a slot is free.
    void WakeNextRunner() {
        if (running < inFlight && !queue.empty())
            queue.front().wake->notify_one();
    }

    std::mutex mutex;
    std::vector<Waiting> queue;
    int running = 0;
};
