// The queue behind MainThreadQueue.
#include "engine/core/MainThreadQueue.h"

namespace engine {

// Tasks cross threads through one mutex-guarded deque that Post fills and RunPending empties.
void MainThreadQueue::Post(std::function<void()> task) {
    const std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
}

void MainThreadQueue::RunPending() {
    std::deque<std::function<void()>> taken;
    {
        const std::lock_guard lock(mutex);
        // Swapping lets tasks run with the lock released, so a task may itself call Post.
        taken.swap(tasks);
    }
    for (std::function<void()>& task : taken)
        task();
}

bool MainThreadQueue::Empty() const {
    const std::lock_guard lock(mutex);
    return tasks.empty();
}

}  // namespace engine
