// Group alpha and interactable flag up the hierarchy.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

// Works out what the groups on an object and its ancestors impose on it, walking the parent chain
// afresh on each call with nothing cached. Disabled groups are skipped.
float CanvasGroup::AlphaOf(const GameObject& object) {
    // Each alpha is clamped before it is multiplied in, so a child's 2 under a parent's 0.5 still
    // gives 0.5.
    float alpha = 1;
    for (const Transform* at = &object.transform(); at; at = at->parent())
        for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled())
                alpha *= std::clamp(group->alpha, 0.f, 1.f);
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const Transform* at = &object.transform(); at; at = at->parent())
        for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable)
                return false;
    return true;
}

}  // namespace engine
