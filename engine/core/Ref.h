// A weak handle to a scene object or component: reads empty once its target is destroyed,
// so nothing ever dangles. Use it for every reference that may outlive its target.
#pragma once

#include "engine/core/Object.h"

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target(target) {
        if (target)
            lifetime = static_cast<const Object*>(target)->GetLifetime();
    }
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr once it is destroyed.
    T* Get() const { return lifetime && lifetime->alive ? target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        assert(Get() && "dereferencing an empty Ref");
        return Get();
    }
    T& operator*() const {
        assert(Get() && "dereferencing an empty Ref");
        return *Get();
    }
    void Reset() {
        target = nullptr;
        lifetime.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target = nullptr;
    std::shared_ptr<Lifetime> lifetime;
};

}  // namespace engine
