// A named object in a scene: owns its Transform and its components, may be active or not,
// carries a tag and a layer.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // [0, 31]

    // A new active object in the active scene (or the loading one), under `parent` if given.
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    Scene& scene() const { return *ownerScene; }

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    // The first component of type T (or derived from it). Answers are cached per type until the
    // object's components change, because dynamic_cast is slow and scans ask many times a frame.
    template <typename T>
    T* GetComponent() const {
        const void* key = TypeKey<T>();
        for (const CachedLookup& entry : lookupCache)
            if (entry.type == key)
                return static_cast<T*>(entry.component);
        T* found = nullptr;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !IsBeingRemoved(*component)) {
                found = match;
                break;
            }
        lookupCache.push_back({key, found});
        return found;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !IsBeingRemoved(*component))
                found.push_back(match);
        return found;
    }

    // Depth first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInTree)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (int i = 0; i < ownTransform.childCount(); ++i)
            if (T* found = ownTransform.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // First active object with that name / tag in any loaded scene; nullptr when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class SceneManager;

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInTree)
            return;
        for (T* own : GetComponents<T>())
            found.push_back(own);
        for (int i = 0; i < ownTransform.childCount(); ++i)
            ownTransform.GetChild(i)->gameObject().CollectInChildren<T>(found, includeInactive);
    }

    struct CachedLookup {
        const void* type;
        void* component;  // a T* for that type, or null
    };
    template <typename T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void ForgetLookups() const { lookupCache.clear(); }

    static bool IsBeingRemoved(const Component& component);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Transform ownTransform;
    Scene* ownerScene;
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<CachedLookup> lookupCache;
    bool activeFlag = true;
    bool activeInTree = true;
    bool destroying = false;
};

}  // namespace engine
