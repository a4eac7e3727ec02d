// Shared parts of UI graphics.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cassert>

namespace engine {

// Adds a RectTransform only when there is none, so a layout set up beforehand is kept.
void Graphic::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* own = GetComponent<RectTransform>();
    assert(own && "a graphic gets its RectTransform when it wakes");
    return *own;
}

// Multiplied per channel: a colour alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5 draw
// at 0.2.
Vec4 Graphic::DrawColor(float groupAlpha) const {
    Vec4 drawn = color * tint;
    drawn.a *= groupAlpha;
    return drawn;
}

std::array<Vec2, 4> Graphic::ScreenCorners() const {
    const std::array<Vec3, 4> world = rectTransform().WorldCorners();
    return {Vec2(world[0]), Vec2(world[1]), Vec2(world[2]), Vec2(world[3])};
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const RectTransform& own = rectTransform();
    Vec2 local;
    // The conversion syncs the rectangle and its parents first, so the rect test below works on
    // current matrices, and in local units a rotated or scaled graphic is hit where it is drawn.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(own, screenPoint, nullptr, local))
        return false;
    return own.rect().Contains(local);
}

}  // namespace engine
