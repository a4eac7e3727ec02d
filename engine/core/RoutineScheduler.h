// Keeps every running routine and resumes each in the phase of the frame it waits for.
#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

// One running routine; owned by the scheduler, listed by its component while it runs.
struct RoutineEntry {
    Routine::Handle handle;
    Component* owner;
    bool dead = false;
    bool running = false;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; keeps the routine if it is not finished.
    void Start(Component& owner, Routine routine);
    void StopAll(const Component& owner);

    void ResumeFrameRoutines();  // NextFrame, Seconds, RealSeconds
    void ResumeEndOfFrame();
    int Count() const;

private:
    using Entry = RoutineEntry;
    template <typename IsDue>
    void ResumeDue(IsDue isDue);
    void Resume(Entry& entry);
    void RemoveFinished();
    void DestroyEntry(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries;
    bool needsSweep = false;
};

}  // namespace engine
