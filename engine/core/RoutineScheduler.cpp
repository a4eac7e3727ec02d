// Routine bookkeeping. A routine may stop itself (or its owner may be stopped) while it runs:
// such an entry is only marked dead, and its frame is freed once the resume has returned.
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace detail {
void SuspendFor(Routine::promise_type& promise, WaitKind kind, double seconds) {
    promise.wait = kind;
    promise.waitingSince = Time::frameCount();
    if (kind == WaitKind::Seconds)
        promise.until = Time::time() + seconds;
    else if (kind == WaitKind::RealSeconds)
        promise.until = Time::realtimeSinceStartup() + seconds;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries)
        DestroyEntry(*entry);
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle)
        return;
    entries.push_back(std::make_unique<Entry>(Entry{handle, &owner}));
    owner.routines.push_back(entries.back().get());
    // Finished entries are swept by the next phase, never here: a phase may be iterating.
    Resume(*entries.back());
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto& own = const_cast<Component&>(owner).routines;
    for (Entry* entry : own) {
        entry->dead = true;
        if (!entry->running)
            DestroyEntry(*entry);
    }
    if (!own.empty())
        needsSweep = true;
    own.clear();
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    Routine::promise_type& promise = entry.handle.promise();
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& error) {
            Log::Error("routine of '{}' failed: {}", entry.owner->gameObject().name, error.what());
        } catch (...) {
            Log::Error("routine of '{}' failed", entry.owner->gameObject().name);
        }
    }
    if (entry.dead || entry.handle.done()) {
        if (!entry.dead)
            std::erase(entry.owner->routines, &entry);
        entry.dead = true;
        DestroyEntry(entry);
        needsSweep = true;
    }
}

void RoutineScheduler::DestroyEntry(Entry& entry) {
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

template <typename IsDue>
void RoutineScheduler::ResumeDue(IsDue isDue) {
    // Each entry present when the phase begins is visited once: one that waits again in this
    // phase, or starts in it, has its next turn in a later phase.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = entries[i].get();
        if (!entry->dead && isDue(entry->handle.promise()))
            Resume(*entry);
    }
    RemoveFinished();
}

void RoutineScheduler::ResumeFrameRoutines() {
    const long frame = Time::frameCount();
    ResumeDue([frame](const Routine::promise_type& promise) {
        switch (promise.wait) {
            case WaitKind::EndOfFrame:
                return false;
            case WaitKind::NextFrame:
                return promise.waitingSince < frame;
            case WaitKind::Seconds:
                return promise.waitingSince < frame && Time::time() >= promise.until;
            case WaitKind::RealSeconds:
                return promise.waitingSince < frame && Time::realtimeSinceStartup() >= promise.until;
        }
        return false;
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeDue([](const Routine::promise_type& promise) { return promise.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::RemoveFinished() {
    if (!needsSweep)
        return;
    needsSweep = false;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->dead && !entry->running; });
}

int RoutineScheduler::Count() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry->dead; }));
}

}  // namespace engine
