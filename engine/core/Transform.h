// Position, rotation and scale of a game object, local to its parent, with the world pose
// derived on demand and cached until something above it moves.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Told whenever a transform's world pose may have changed (physics keeps its broadphase fresh
// this way instead of polling every collider).
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return localPos; }
    void localPosition(Vec3 value);
    Quat localRotation() const { return localRot; }
    void localRotation(Quat value);
    Vec3 localScale() const { return localScl; }
    void localScale(Vec3 value);

    Vec3 position() const;
    void position(Vec3 value);
    Quat rotation() const;
    void rotation(Quat value);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const;  // degrees
    void eulerAngles(Vec3 degrees);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 TransformDirection(Vec3 local) const;  // rotation only, length kept
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 InverseTransformDirection(Vec3 world) const;

    void Translate(Vec3 worldDelta) { position(position() + worldDelta); }
    void Rotate(Vec3 axis, float degrees);  // about a local axis
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 up = kUp);

    // Re-parents keeping the world pose (or the local values when worldPositionStays is false).
    // nullptr makes it a root. A parent inside its own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* parent() const { return parentTransform; }
    Transform& root();
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    void AddListener(TransformListener* listener);
    void RemoveListener(TransformListener* listener);

private:
    friend class GameObject;
    friend class SceneManager;
    void MarkWorldDirty();
    void DetachFromParent();

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    std::vector<TransformListener*> listeners;
    Vec3 localPos{0};
    Quat localRot = Identity();
    Vec3 localScl{1};
    mutable Mat4 worldMatrix{1};
    mutable bool worldDirty = true;
};

}  // namespace engine
