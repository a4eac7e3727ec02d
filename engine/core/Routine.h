// Routines: work that spans frames, written top to bottom as a C++20 coroutine.
//
//   engine::Routine Blink() {
//       for (;;) {
//           Toggle();
//           co_await engine::Seconds{0.5f};   // game time; RealSeconds ignores the time scale
//       }
//   }
//   ...  StartRoutine(Blink());               // first step runs at once
//
// A routine belongs to the component that started it; StopAllRoutines(), deactivating the
// object or destroying it ends the routine (its frame is freed, locals destroyed).
#pragma once

#include <exception>
#include <utility>
#include "engine/core/Coroutine.h"

namespace engine {

enum class WaitKind { NextFrame, EndOfFrame, Seconds, RealSeconds };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        double until = 0;       // game or real seconds for the timed waits
        long waitingSince = 0;  // frame in which the wait began; resumes on a later frame
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle)
                handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

namespace detail {
void SuspendFor(Routine::promise_type& promise, WaitKind kind, double seconds);
}

// Resumes in the next frame, after the per-frame step of the components.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered (or the next frame's, when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of game time have passed (never while the time scale is 0).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

// Resumes once this many real seconds have passed, whatever the time scale.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

}  // namespace engine
