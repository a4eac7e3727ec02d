// Named time counters for benchmarks: how much of a frame a kind of work takes. Off by default;
// a disabled scope costs one branch.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

namespace engine {

class Profiler {
public:
    struct Counter {
        const char* name;
        std::int64_t nanoseconds = 0;
        std::int64_t calls = 0;
    };

    // Accumulates the time until the end of the enclosing block under `name` (a string literal).
    class Scope {
    public:
        explicit Scope(const char* name) : counter(enabled ? &Find(name) : nullptr) {
            if (counter)
                start = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (!counter)
                return;
            counter->nanoseconds +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
            ++counter->calls;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Counter* counter;
        std::chrono::steady_clock::time_point start;
    };

    static void Enable(bool on) { enabled = on; }
    static void Reset();
    static std::int64_t Nanoseconds(const char* name);
    static const std::deque<Counter>& Counters();

private:
    static Counter& Find(const char* name);
    static inline bool enabled = false;
};

}  // namespace engine
