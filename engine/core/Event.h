// An event with two kinds of listeners: scene-bound ones, set up when a scene is built (like a
// button wired in the editor), and run-time ones added by code. RemoveAllListeners removes only
// the run-time ones.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener) { return Add(runtime, std::move(listener)); }
    ListenerId AddSceneListener(Listener listener) { return Add(sceneBound, std::move(listener)); }
    void RemoveListener(ListenerId id) {
        std::erase_if(runtime, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { runtime.clear(); }

    // Scene-bound listeners first, then run-time ones, each in the order added. Listeners added
    // or removed while the event runs take effect from the next Invoke.
    void Invoke(Args... args) const {
        const std::vector<Entry> bound = sceneBound;
        const std::vector<Entry> added = runtime;
        for (const Entry& entry : bound)
            entry.listener(args...);
        for (const Entry& entry : added)
            entry.listener(args...);
    }

    int RuntimeListenerCount() const { return static_cast<int>(runtime.size()); }
    int SceneListenerCount() const { return static_cast<int>(sceneBound.size()); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    ListenerId Add(std::vector<Entry>& list, Listener listener) {
        list.push_back({nextId, std::move(listener)});
        return nextId++;
    }

    std::vector<Entry> sceneBound;
    std::vector<Entry> runtime;
    ListenerId nextId = 1;
};

}  // namespace engine
