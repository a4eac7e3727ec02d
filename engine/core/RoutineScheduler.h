// Keeps every running routine and resumes each in the phase of the frame it waits for.
#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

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
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        bool dead = false;
        bool running = false;
    };
    void Resume(Entry& entry);
    void RemoveFinished();
    void DestroyEntry(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries;
    bool needsSweep = false;
};

}  // namespace engine
