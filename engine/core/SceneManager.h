// Owns the loaded scenes (the active one and the one kept across loads), runs the lifecycle
// steps of their components, the deferred destroy queue and scene loading by name.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The one in use; asserts that there is one.
    static SceneManager& Get();
    static bool Exists();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;

    // Takes effect at the end of the frame; an unknown name logs an error and changes nothing.
    // Returns whether the load was accepted.
    bool LoadScene(std::string_view name);
    // Loads at once (start-up and tests); same rules.
    bool LoadSceneNow(std::string_view name);
    void ApplyPendingLoad();
    bool HasPendingLoad() const { return hasPendingLoad; }

    Scene& ActiveScene() { return *activeScene; }
    const std::string& ActiveSceneName() const { return activeScene->name(); }
    Scene& PersistentScene() { return *persistentScene; }
    // Moves a root object (with its children) into the scene kept across loads.
    void DontDestroyOnLoad(GameObject& object);
    // Moves an object and its descendants into another loaded scene (re-parenting across scenes).
    void MoveToScene(GameObject& top, Scene& to);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void FlushDestroyQueue();

    void RunPendingStarts();
    void RunUpdates();
    RoutineScheduler& Routines() { return routines; }

    // Every loaded scene, the active one first.
    template <typename Visit>
    void ForEachObject(Visit&& visit) const {
        for (const Scene* scene : {activeScene.get(), persistentScene.get()})
            for (size_t i = 0; i < scene->objects.size(); ++i)
                if (!visit(*scene->objects[i]))
                    return;
    }

private:
    friend class GameObject;
    friend class Component;

    static bool RunsBefore(const Component* a, const Component* b);
    GameObject& CreateObject(std::string name, Transform* parent);
    void OnAttached(Component& component);
    void OnHierarchyActivated(GameObject& object);
    void OnHierarchyDeactivated(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void WakeComponent(Component& component);
    void WakeLoadedScene(Scene& scene);
    void DestroyTree(GameObject& object);
    void RemoveComponentNow(Component& component);
    void CollectDestroyed();
    void UnloadAll(Scene& scene);
    bool IsLoading(const GameObject& object) const;

    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    Scene* loadingScene = nullptr;
    std::string pendingLoad;
    bool hasPendingLoad = false;

    RoutineScheduler routines;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> objectsLosingComponents;
    std::vector<Component*> updateList;       // awoken components, by execution order then creation
    std::vector<Component*> updateAdditions;  // merged into updateList before the next Update
    bool updateListHasHoles = false;
    bool destroyedSinceCollect = false;
    std::uint64_t nextSequence = 1;
};

// Shorthands used by game code.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

// First component of type T on an active object in any loaded scene; nullptr when none.
template <typename T>
T* FindObjectOfType() {
    T* found = nullptr;
    SceneManager::Get().ForEachObject([&](GameObject& object) {
        if (object.activeInHierarchy())
            found = object.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Every component of type T on active objects, in scene and creation order.
template <typename T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    SceneManager::Get().ForEachObject([&](GameObject& object) {
        if (object.activeInHierarchy())
            for (T* component : object.GetComponents<T>())
                found.push_back(component);
        return true;
    });
    return found;
}

}  // namespace engine
