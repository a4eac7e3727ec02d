// Counter storage. Names are compared by content so that the same literal in two files counts
// once.
#include "engine/core/Profiler.h"

#include <cstring>
#include <deque>

namespace engine {
namespace {

std::deque<Profiler::Counter>& Storage() {
    static std::deque<Profiler::Counter> counters;  // stable addresses for live scopes
    return counters;
}

}  // namespace

Profiler::Counter& Profiler::Find(const char* name) {
    auto& counters = Storage();
    for (Counter& counter : counters)
        if (counter.name == name || std::strcmp(counter.name, name) == 0)
            return counter;
    counters.push_back({name});
    return counters.back();
}

void Profiler::Reset() {
    for (Counter& counter : Storage()) {
        counter.nanoseconds = 0;
        counter.calls = 0;
    }
}

std::int64_t Profiler::Nanoseconds(const char* name) {
    for (const Counter& counter : Storage())
        if (std::strcmp(counter.name, name) == 0)
            return counter.nanoseconds;
    return 0;
}

const std::deque<Profiler::Counter>& Profiler::Counters() {
    return Storage();
}

}  // namespace engine
