// Scene object storage.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Stores a scene's objects and picks out the roots, those without a parent transform, as
// non-owning pointers in storage order.
Scene::Scene(std::string name) : sceneName(std::move(name)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects)
        if (!object->transform().parent())
            roots.push_back(object.get());
    return roots;
}

}  // namespace engine
