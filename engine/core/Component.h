// Base of every behaviour on a game object, and the one place that states the lifecycle.
//
// Steps a component may override (all optional):
//   Awake      once, when its object is first active in the hierarchy. For a scene that is
//              loading: after the builder has made every object, and all Awakes run before
//              any Start. For a component added at run time to an active object: at once.
//   OnEnable   every time it becomes active and enabled (right after Awake the first time).
//   Start      once, before its first Update: for a loading scene right after all Awakes,
//              otherwise in the next frame's start phase. Ordered by ExecutionOrder().
//   Update     every frame while active and enabled, ordered by ExecutionOrder() (lower
//              first), then by creation.
//   OnDisable  when it stops being active and enabled (also before it is destroyed).
//   OnDestroy  when it is removed, at the end of the frame phase in which Destroy was asked.
//
// One frame: platform events → input → pointer events to UI → pending Starts → Update →
// engine systems (navigation) → routines waiting for a frame or game/real seconds → destroy
// queue → render 3D then UI → routines waiting for the end of the frame → destroy queue → a
// requested scene load.
//
// Deactivating the object or destroying it stops its routines; disabling only the component
// does not.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Transform;
struct RoutineEntry;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return enabledSelf; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    // Lower runs first in Start and Update; a per-class constant.
    virtual int ExecutionOrder() const { return 0; }

    template <typename T>
    T* GetComponent() const;

    // Runs the routine's first step at once; it then belongs to this component. A component
    // whose object is inactive cannot start routines (logged, the routine is dropped).
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base version only notes that the class has no per-frame step, so the frame loop stops
    // calling it. An override never calls it.
    virtual void Update() { hasNoUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;
    friend class RoutineScheduler;

    GameObject* owner = nullptr;
    std::uint64_t sequence = 0;           // creation order, ties in execution order
    std::vector<RoutineEntry*> routines;  // running ones, owned by the scheduler
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable has run and OnDisable has not since
    bool destroying = false;
    bool hasNoUpdate = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return owner->GetComponent<T>();
}
