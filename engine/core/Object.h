// Base of everything that lives in a scene (game objects and components): a name and a
// lifetime token that weak references (Ref<T>) watch.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; `alive` turns false when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object() : lifetime(std::make_shared<Lifetime>()) {}
    virtual ~Object() { lifetime->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the object is destroyed (before its memory goes).
    bool IsAlive() const { return lifetime->alive; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime; }

protected:
    friend class SceneManager;
    void MarkDestroyed() { lifetime->alive = false; }

private:
    std::shared_ptr<Lifetime> lifetime;
};

}  // namespace engine
