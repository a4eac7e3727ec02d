// Component state changes that reach the scene manager.
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Passes a component's changes of state on to the scene manager and its routine scheduler. A
// component counts as running only while its own flag is set, its object is active in the
// hierarchy and it is not being destroyed.
Transform& Component::transform() const {
    return owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabledSelf && owner->activeInHierarchy() && !destroying;
}

void Component::enabled(bool value) {
    if (enabledSelf == value)
        return;
    enabledSelf = value;
    // Before Awake only the flag is recorded, and the scene manager is not called.
    if (!awoken)
        return;
    if (value)
        SceneManager::Get().EnableComponent(*this);
    else
        SceneManager::Get().DisableComponent(*this);
}

void Component::StartRoutine(Routine routine) {
    if (!owner->activeInHierarchy() || destroying) {
        Log::Error("cannot start a routine on '{}': the object is inactive", owner->name);
        return;
    }
    SceneManager::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    SceneManager::Get().Routines().StopAll(*this);
}

}  // namespace engine
