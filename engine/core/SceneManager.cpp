// Lifecycle, deferred destruction and scene loading.
#include "engine/core/SceneManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Runs the lifecycle of components in two scenes, an active one replaced by each load and a
// persistent one that outlives loads. A component that is attached or activated gets Awake and
// OnEnable, is queued for Start and joins a sorted update list. Destroy and LoadScene only record
// a request; FlushDestroyQueue and ApplyPendingLoad carry it out. Destruction runs the OnDisable
// and OnDestroy steps first and frees memory only in a final sweep, because the update lists hold
// raw pointers. The pointer below lets game code reach the manager through Get.
SceneManager* current = nullptr;

}  // namespace

// Equal execution orders fall back to the attach sequence, so two different components never tie:
// with order 0 for both, sequence 3 runs before sequence 7.
bool SceneManager::RunsBefore(const Component* a, const Component* b) {
    const int orderA = a->ExecutionOrder();
    const int orderB = b->ExecutionOrder();
    return orderA != orderB ? orderA < orderB : a->sequence < b->sequence;
}

SceneManager::SceneManager()
    : activeScene(std::make_unique<Scene>("")), persistentScene(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(!current && "only one SceneManager at a time");
    current = this;
}

SceneManager::~SceneManager() {
    UnloadAll(*activeScene);
    UnloadAll(*persistentScene);
    // Cleared last, because OnDestroy steps run by the unloads above may still call Get.
    current = nullptr;
}

SceneManager& SceneManager::Get() {
    assert(current && "no SceneManager: create an Application (or SceneManager) first");
    return *current;
}

bool SceneManager::Exists() {
    return current != nullptr;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return builders.find(name) != builders.end();
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders)
        names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: there is no scene named '{}'", name);
        return false;
    }
    // Only the latest request is kept; a second call before the load is applied replaces the
    // first.
    pendingLoad = std::string(name);
    hasPendingLoad = true;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name))
        return false;
    ApplyPendingLoad();
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (!hasPendingLoad)
        return;
    // Cleared before the builder, Awake and Start steps run, so a load that one of them requests
    // stays pending for the next call.
    hasPendingLoad = false;
    // Copied, so the running builder survives a RegisterScene that replaces its entry. The lookup
    // cannot miss: LoadScene checked the name and entries are never erased.
    const SceneBuilder builder = builders.find(pendingLoad)->second;

    UnloadAll(*activeScene);
    activeScene = std::make_unique<Scene>(pendingLoad);
    // While this is set, attached components are not woken, so the builder can finish the whole
    // scene before the first Awake. It must be null again before WakeLoadedScene, or
    // OnHierarchyActivated would return early.
    loadingScene = activeScene.get();
    builder(*activeScene);
    loadingScene = nullptr;
    WakeLoadedScene(*activeScene);
    RunPendingStarts();
    FlushDestroyQueue();
    Log::Info("scene '{}' loaded: {} objects", activeScene->name(), activeScene->ObjectCount());
}

void SceneManager::WakeLoadedScene(Scene& scene) {
    // Objects made by Awake steps wake themselves at once; only the builder's are walked here.
    const size_t built = scene.objects.size();
    // A separate list of pointers, because an Awake may create objects and reallocate
    // scene.objects, or call DontDestroyOnLoad and shift its entries.
    std::vector<GameObject*> objects;
    objects.reserve(built);
    for (size_t i = 0; i < built; ++i)
        objects.push_back(scene.objects[i].get());
    for (GameObject* object : objects) {
        if (!object->IsAlive() || object->destroying || !object->activeInHierarchy())
            continue;
        OnHierarchyActivated(*object);
    }
}

void SceneManager::UnloadAll(Scene& scene) {
    for (GameObject* root : scene.RootObjects())
        DestroyTree(*root);
    // Must come before the clear: it drops the raw pointers in the update lists by reading each
    // component's destroying flag, which needs the components still allocated.
    CollectDestroyed();
    scene.objects.clear();
}

bool SceneManager::IsLoading(const GameObject& object) const {
    return loadingScene == &object.scene();
}

GameObject& SceneManager::CreateObject(std::string name, Transform* parent) {
    Scene& scene = loadingScene ? *loadingScene : *activeScene;
    scene.objects.push_back(std::make_unique<GameObject>(std::move(name), scene));
    GameObject& object = *scene.objects.back();
    // Passing false keeps the new object's default local values, so it sits exactly on its parent
    // instead of holding its world position.
    if (parent)
        object.transform().SetParent(parent, false);
    return object;
}

// Numbers the component for the tie-break in RunsBefore. On an inactive object, or during a load,
// waking is left to OnHierarchyActivated.
void SceneManager::OnAttached(Component& component) {
    component.sequence = nextSequence++;
    GameObject& object = component.gameObject();
    if (object.activeInHierarchy() && !IsLoading(object))
        WakeComponent(component);
}

void SceneManager::WakeComponent(Component& component) {
    if (!component.awoken) {
        // Set before the call, so an Awake that toggles its own object cannot cause a second
        // Awake.
        component.awoken = true;
        updateAdditions.push_back(&component);
        component.Awake();
    }
    // Tested after Awake, which may have disabled the component or deactivated its object.
    if (component.enabledSelf && component.gameObject().activeInHierarchy() && !component.destroying)
        EnableComponent(component);
}

void SceneManager::EnableComponent(Component& component) {
    if (component.live || !component.isActiveAndEnabled())
        return;
    component.live = true;
    component.OnEnable();
    // A component switched off and on again before its Start is queued twice; RunPendingStarts
    // skips the second entry because started is set by then.
    if (!component.started)
        pendingStarts.emplace_back(&component);
}

void SceneManager::DisableComponent(Component& component) {
    if (!component.live)
        return;
    component.live = false;
    component.OnDisable();
}

void SceneManager::OnHierarchyActivated(GameObject& object) {
    if (IsLoading(object))
        return;
    // Steps may add components; index so that new ones (already woken by OnAttached) are skipped.
    const size_t count = object.components.size();
    // The active state is tested on each turn, since a step may deactivate the object; the
    // remaining components then wait for the next activation.
    for (size_t i = 0; i < count && object.activeInHierarchy(); ++i) {
        Component& component = *object.components[i];
        if (!component.destroying)
            WakeComponent(component);
    }
}

void SceneManager::OnHierarchyDeactivated(GameObject& object) {
    const size_t count = object.components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& component = *object.components[i];
        routines.StopAll(component);
        DisableComponent(component);
    }
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Error("DontDestroyOnLoad: '{}' is not a root object", object.name);
        return;
    }
    MoveToScene(object, *persistentScene);
}

void SceneManager::MoveToScene(GameObject& top, Scene& to) {
    Scene& from = top.scene();
    if (&from == &to)
        return;
    std::vector<GameObject*> tree{&top};
    // The list grows while it is walked, giving parents before children. Indexing is needed
    // because push_back may reallocate.
    for (size_t i = 0; i < tree.size(); ++i)
        for (int c = 0; c < tree[i]->transform().childCount(); ++c)
            tree.push_back(&tree[i]->transform().GetChild(c)->gameObject());
    for (GameObject* moving : tree) {
        auto it = std::find_if(from.objects.begin(), from.objects.end(),
                               [&](const auto& owned) { return owned.get() == moving; });
        if (it == from.objects.end())
            continue;
        // Only ownership moves; the object keeps its address, so pointers to it stay valid. The
        // emptied entry is erased at once because other loops dereference every entry.
        to.objects.push_back(std::move(*it));
        from.objects.erase(it);
        moving->ownerScene = &to;
    }
}

void SceneManager::Destroy(GameObject& object) {
    if (object.destroying)
        return;
    // Queuing the same object twice is harmless, as the flush tests destroying again.
    destroyObjects.emplace_back(&object);
}

void SceneManager::Destroy(Component& component) {
    if (component.destroying)
        return;
    destroyComponents.emplace_back(&component);
}

void SceneManager::FlushDestroyQueue() {
    // OnDestroy steps may ask for more destruction; it happens in the same flush.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        // Swapped out because OnDestroy steps may append to the member queue during the loop; the
        // outer loop picks up those additions.
        components.swap(destroyComponents);
        for (const Ref<Component>& component : components)
            if (component)
                RemoveComponentNow(*component);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyObjects);
        for (const Ref<GameObject>& object : objects)
            if (object && !object->destroying)
                DestroyTree(*object);
    }
    CollectDestroyed();
}

// Runs the destroy steps without freeing anything. For a parent P with child C the order is
// P.OnDisable, C.OnDisable, C.OnDestroy, P.OnDestroy.
void SceneManager::DestroyTree(GameObject& object) {
    // Set before the recursion: children that see a destroying parent stay attached, so the index
    // loop over them skips none.
    object.destroying = true;
    for (auto& component : object.components) {
        routines.StopAll(*component);
        DisableComponent(*component);
    }
    for (int i = 0; i < object.transform().childCount(); ++i)
        DestroyTree(object.transform().GetChild(i)->gameObject());
    // The top of a dying subtree leaves its living parent now, before anything is freed.
    Transform* parent = object.transform().parent();
    if (parent && !parent->gameObject().destroying)
        object.transform().DetachFromParent();
    object.ForgetLookups();
    for (auto& component : object.components) {
        if (component->destroying)
            continue;
        component->destroying = true;
        // A component that never had Awake gets no OnDestroy either.
        if (component->awoken)
            component->OnDestroy();
        component->MarkDestroyed();
        updateListHasHoles = true;
    }
    object.MarkDestroyed();
    object.transform().MarkDestroyed();
    destroyedSinceCollect = true;
}

void SceneManager::RemoveComponentNow(Component& component) {
    routines.StopAll(component);
    DisableComponent(component);
    component.destroying = true;
    component.gameObject().ForgetLookups();
    if (component.awoken)
        component.OnDestroy();
    component.MarkDestroyed();
    // The component stays in its object's list until CollectDestroyed. A Ref is stored because the
    // object itself may be destroyed before then.
    objectsLosingComponents.emplace_back(&component.gameObject());
    updateListHasHoles = true;
    destroyedSinceCollect = true;
}

void SceneManager::CollectDestroyed() {
    if (!destroyedSinceCollect)
        return;
    destroyedSinceCollect = false;
    // Pointer lists are pruned before the owners below are erased, since the test reads each
    // component.
    if (updateListHasHoles) {
        const auto dead = [](const Component* component) { return component->destroying; };
        std::erase_if(updateList, dead);
        std::erase_if(updateAdditions, dead);
        std::erase_if(pendingStarts, [](const Ref<Component>& component) { return !component; });
        updateListHasHoles = false;
    }
    for (const Ref<GameObject>& object : objectsLosingComponents)
        if (object)
            std::erase_if(object->components, [](const auto& component) { return component->destroying; });
    objectsLosingComponents.clear();
    for (Scene* scene : {activeScene.get(), persistentScene.get()})
        std::erase_if(scene->objects, [](const auto& object) { return object->destroying; });
}

void SceneManager::RunPendingStarts() {
    // A Start may wake more components; they form another batch in the same call. Sorting is per
    // batch, so a late arrival with a lower order still runs after the batch that woke it.
    while (!pendingStarts.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            // Emptied references sort last, which keeps the comparison from dereferencing them.
            if (!a || !b)
                return static_cast<bool>(a) && !b;
            return RunsBefore(a.Get(), b.Get());
        });
        for (const Ref<Component>& component : batch) {
            // An earlier Start in the batch may have disabled this one. It is dropped here, and
            // EnableComponent queues it again because started is still false.
            if (!component || component->started || !component->isActiveAndEnabled())
                continue;
            component->started = true;
            component->Start();
        }
    }
}

void SceneManager::RunUpdates() {
    if (!updateAdditions.empty()) {
        // Inserting after equal or earlier entries keeps the list sorted: with orders 0, 0, 5, a
        // newer component of order 0 lands at index 2.
        for (Component* component : updateAdditions)
            updateList.insert(std::upper_bound(updateList.begin(), updateList.end(), component, RunsBefore), component);
        updateAdditions.clear();
    }
    // Components woken during this loop join next frame (they start before their first Update).
    const size_t count = updateList.size();
    // Removal waits until after the loop, so the indices stay valid.
    bool pruned = false;
    for (size_t i = 0; i < count; ++i) {
        Component* component = updateList[i];
        if (component->started && component->live && !component->destroying) {
            component->Update();
            pruned = pruned || component->hasNoUpdate;
        }
    }
    // Classes without a per-frame step leave the list after their first call.
    if (pruned)
        std::erase_if(updateList, [](const Component* component) { return component->hasNoUpdate; });
}

void Destroy(GameObject& object) {
    SceneManager::Get().Destroy(object);
}
void Destroy(Component& component) {
    SceneManager::Get().Destroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    SceneManager::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
