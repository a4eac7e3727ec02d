// The SDK's timed tasks in the browser, which gives the page one thread: each task runs on it
// from a browser timer at its due time, one at a time, those due together in the order they were
// posted. Destruction drops what is still waiting.
#include "engine/sdk/SdkWorker.h"

#include <emscripten/eventloop.h>

#include <set>

namespace engine {
namespace {

// Workers alive now: a timer that fires after its worker is gone finds it missing and stops.
std::set<SdkWorker*>& Alive() {
    static std::set<SdkWorker*> alive;
    return alive;
}

}  // namespace

SdkWorker::SdkWorker() {
    Alive().insert(this);
}

SdkWorker::~SdkWorker() {
    stopping = true;
    Alive().erase(this);
}

void SdkWorker::Post(std::function<void()> task, double seconds) {
    const double delay = seconds < 0 ? 0 : seconds;
    tasks.push({Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay)),
                posted++, std::move(task)});
    emscripten_set_timeout(
        [](void* target) {
            auto* worker = static_cast<SdkWorker*>(target);
            if (Alive().count(worker))
                worker->Loop();
        },
        delay * 1000, this);
}

// Runs every task that is due; later ones wait for their own timers.
void SdkWorker::Loop() {
    while (!stopping && !tasks.empty() && tasks.top().due <= Clock::now()) {
        std::function<void()> run = tasks.top().run;
        tasks.pop();
        run();
        if (!Alive().count(this))
            return;  // the task ended the worker's owner
    }
}

}  // namespace engine
