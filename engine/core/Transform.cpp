// World pose of a transform from its parent chain, cached with a dirty flag that moves down
// the hierarchy: a dirty transform always has dirty descendants, so marking can stop early.
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Stores each pose as local position, rotation and scale, and derives world values through the
// parent chain. World setters convert into the parent's space and store the local result. Every
// change goes through MarkWorldDirty, which tells listeners and invalidates the subtree;
// localToWorldMatrix rebuilds the matrix on the next read. World rotation and lossyScale are not
// cached and walk the chain on each call. Parent and child links are non-owning pointers that
// SetParent and DetachFromParent keep in step.
Transform::~Transform() {
    MarkDestroyed();
}

void Transform::localPosition(Vec3 value) {
    localPos = value;
    MarkWorldDirty();
}

void Transform::localRotation(Quat value) {
    localRot = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::localScale(Vec3 value) {
    localScl = value;
    MarkWorldDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        // Translation × rotation × scale, written out: the rotation's columns scaled, the
        // position last (two general 4×4 products were most of the cost of a move).
        Mat4 local = glm::mat4_cast(localRot);
        local[0] *= localScl.x;
        local[1] *= localScl.y;
        local[2] *= localScl.z;
        local[3] = Vec4(localPos, 1);
        worldMatrix = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::position(Vec3 value) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(value) : value;
    MarkWorldDirty();
}

Quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::rotation(Quat value) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * value : value);
    MarkWorldDirty();
}

// Multiplies scales axis by axis and ignores rotation. Under a parent scaled (2,1,1), a child of
// scale 1 turned 90 degrees about z still reports (2,1,1), though the stretch now lies along its
// own y.
Vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

Vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::eulerAngles(Vec3 degrees) {
    rotation(Euler(degrees));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return rotation() * local;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1));
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Rotate(Vec3 axis, float degrees) {
    // The turn is multiplied on the right, so the axis is local; RotateAround multiplies on the
    // left for a world axis.
    localRotation(localRot * AngleAxis(degrees, axis));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = AngleAxis(degrees, axis);
    // Turns the offset from the point: position (3,0,0) about (1,0,0) by 180 degrees around y has
    // offset (2,0,0), which becomes (-2,0,0) and gives (-1,0,0).
    position(point + turn * (position() - point));
    rotation(turn * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    rotation(LookRotation(worldTarget - position(), up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform)
        return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant", owner->name);
        return;
    }
    // Read before detaching, while the old parent chain still applies. Reading also cleans this
    // transform, so the MarkWorldDirty at the end does not stop early and reaches listeners and
    // children.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    DetachFromParent();
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);

    if (worldPositionStays) {
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRot = glm::normalize(newParent ? glm::inverse(newParent->rotation()) * worldRot : worldRot);
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
        // World scale 3 under parent scale 2 gives local 1.5. If any parent axis is nearly zero
        // the division would blow up, so the world scale is stored as the local one.
        localScl =
            glm::all(glm::greaterThan(glm::abs(parentScale), Vec3(1e-8f))) ? worldScale / parentScale : worldScale;
    }
    MarkWorldDirty();
    owner->OnParentChanged();
}

// Only unlinks; it neither marks the pose dirty nor notifies the owner, which SetParent does
// itself.
void Transform::DetachFromParent() {
    if (!parentTransform)
        return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->parentTransform)
        node = node->parentTransform;
    return *node;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children)
        if (child->owner->name == childName)
            return child;
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->parentTransform)
        if (node == &ancestor)
            return true;
    return false;
}

// A root returns 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parentTransform)
        return 0;
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Adding a listener twice has no effect. The pointer is not owned, so a listener must be removed
// before it is destroyed.
void Transform::AddListener(TransformListener* listener) {
    assert(listener && "null transform listener");
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Transform::RemoveListener(TransformListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Transform::MarkWorldDirty() {
    // A dirty transform has told its listeners since its pose was last read, and its whole
    // subtree is dirty too (reading a child's pose cleans its parents first), so stop here.
    if (worldDirty)
        return;
    worldDirty = true;
    for (TransformListener* listener : listeners)
        listener->OnTransformChanged();
    for (Transform* child : children)
        child->MarkWorldDirty();
}

}  // namespace engine
