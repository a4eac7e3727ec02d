// Game object bookkeeping: activation through the hierarchy, components, finding by name/tag.
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Keeps each object's activeInTree equal to its own flag combined with its parent's state, and
// reports every flip to SceneManager. SetActive and OnParentChanged both lead to
// RefreshActiveInHierarchy, which recurses down the tree. Attach takes ownership of a component
// before announcing it, and the static finders walk the objects SceneManager hands them.
GameObject& GameObject::Create(std::string name, Transform* parent) {
    return SceneManager::Get().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string objectName, Scene& scene)
    : name(std::move(objectName)), ownTransform(*this), ownerScene(&scene) {}

GameObject::~GameObject() {
    // Marked before the components go, so a Ref to this object already reads empty while their
    // destructors run.
    MarkDestroyed();
    components.clear();
}

bool GameObject::IsBeingRemoved(const Component& component) {
    return component.destroying;
}

void GameObject::SetActive(bool active) {
    if (activeFlag == active)
        return;
    activeFlag = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = ownTransform.parent();
    // The direct parent is enough, since its activeInTree already folds in its ancestors. A child
    // with activeFlag true under an inactive parent gets false, and turns true again when the
    // parent does.
    const bool nowActive = activeFlag && (!parent || parent->gameObject().activeInTree);
    // Children depend only on this value, so an unchanged one ends the walk for the whole subtree.
    if (nowActive == activeInTree)
        return;
    // Stored before the recursion below, because each child reads it from its parent.
    activeInTree = nowActive;
    SceneManager& manager = SceneManager::Get();
    if (nowActive)
        manager.OnHierarchyActivated(*this);
    else
        manager.OnHierarchyDeactivated(*this);
    // Children may be re-parented by the steps above; walk a copy.
    std::vector<Transform*> children;
    for (int i = 0; i < ownTransform.childCount(); ++i)
        children.push_back(ownTransform.GetChild(i));
    for (Transform* child : children)
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    const Transform* parent = ownTransform.parent();
    // A child lives in its parent's scene: it is unloaded (or kept) with it.
    if (parent && &parent->gameObject().scene() != ownerScene)
        SceneManager::Get().MoveToScene(*this, parent->gameObject().scene());
    RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& attached = *component;
    components.push_back(std::move(component));
    // Lookups cache misses too: without this, a GetComponent that returned null earlier would keep
    // hiding the new component.
    ForgetLookups();
    SceneManager::Get().OnAttached(attached);
}

namespace {

// The first active object in any loaded scene that `matches`.
template <typename Matches>
GameObject* FindFirstActive(Matches matches) {
    GameObject* found = nullptr;
    SceneManager::Get().ForEachObject([&](GameObject& object) {
        if (object.activeInHierarchy() && matches(object))
            found = &object;
        return found == nullptr;
    });
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view wanted) {
    return FindFirstActive([&](const GameObject& object) { return object.name == wanted; });
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    return FindFirstActive([&](const GameObject& object) { return object.tag == wanted; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
    std::vector<GameObject*> found;
    SceneManager::Get().ForEachObject([&](GameObject& object) {
        if (object.activeInTree && object.tag == wanted)
            found.push_back(&object);
        return true;
    });
    return found;
}

}  // namespace engine
