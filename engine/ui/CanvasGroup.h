// Fades and locks a whole subtree of UI at once: its alpha multiplies every graphic below it,
// and it can make the subtree ignore the pointer or its controls non-interactable.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;             // [0, 1], multiplied down the hierarchy
    bool interactable = true;    // false greys out and disables buttons and fields below
    bool blocksRaycasts = true;  // false lets the pointer through this subtree

    // Product of the alphas of every group at or above `object`.
    static float AlphaOf(const GameObject& object);
    // False when any group at or above `object` is not interactable.
    static bool InteractableAt(const GameObject& object);
};

}  // namespace engine
