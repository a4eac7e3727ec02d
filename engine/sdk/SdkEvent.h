// A callback list of an SDK object. The SDK raises it on its own thread while the game adds
// listeners on the main thread, so the list is guarded; listeners run outside the lock, on
// whatever thread raised the event.
#pragma once

#include "engine/sdk/AdTypes.h"

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

template <typename Data>
class SdkEvent {
public:
    using Listener = std::function<void(AdSender, const Data&)>;

    void Add(Listener listener) {
        const std::lock_guard lock(mutex);
        listeners.push_back(std::move(listener));
    }
    void Clear() {
        const std::lock_guard lock(mutex);
        listeners.clear();
    }
    void Raise(AdSender sender, const Data& data) const {
        std::vector<Listener> copy;
        {
            const std::lock_guard lock(mutex);
            copy = listeners;
        }
        for (const Listener& listener : copy)
            listener(sender, data);
    }

private:
    mutable std::mutex mutex;
    std::vector<Listener> listeners;
};

}  // namespace engine
