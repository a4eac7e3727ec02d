// A loaded scene: a name and the objects it owns, in creation order.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    std::vector<GameObject*> RootObjects() const;
    int ObjectCount() const { return static_cast<int>(objects.size()); }

private:
    friend class GameObject;
    friend class SceneManager;

    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;
};

}  // namespace engine
