// Single-instance access for the game's services (match manager, HUD, progress store, ads):
// Instance() finds the first active component of the type in the loaded scenes, or makes an
// object for one. Nothing registers itself on wake; only Instance() caches.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

#include <string>
#include <string_view>

template <typename T>
class Singleton : public engine::Component {
public:
    static T& Instance() {
        if (!instance)
            instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject& object = engine::GameObject::Create("(singleton) " + std::string(TypeName()));
            instance = &object.AddComponent<T>();
        }
        return *instance;
    }

private:
    // The class name without namespaces, as the compiler spells it.
    static std::string_view TypeName() {
        std::string_view signature = __PRETTY_FUNCTION__;
        const size_t start = signature.find("T = ") + 4;
        const size_t end = signature.find_first_of(";]", start);
        std::string_view name = signature.substr(start, end - start);
        if (const size_t scope = name.rfind("::"); scope != std::string_view::npos)
            name = name.substr(scope + 2);
        return name;
    }

    static inline engine::Ref<T> instance;
};
