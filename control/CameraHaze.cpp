// Haze that keeps its distance from what the camera looks at.
#include "control/CameraHaze.h"

#include "engine/render/RenderSystem.h"

#include <algorithm>

// Saves the scene's fog range and the starting camera distance, sets the range from those saved
// values each frame so that shifts do not pile up, and restores it on destruction.
void CameraHaze::Start() {
    const engine::RenderSettings& settings = engine::RenderSystem::Get().settings;
    baseStart = settings.fogStart;
    baseEnd = settings.fogEnd;
    started = true;
    if (target)
        baseDistance = glm::distance(transform().position(), target->position());
}

void CameraHaze::Update() {
    if (!target)
        return;
    // A camera nearer than at the start gives 0, so the fog does not move in.
    const float farther = std::max(0.f, glm::distance(transform().position(), target->position()) - baseDistance);
    engine::RenderSettings& settings = engine::RenderSystem::Get().settings;
    settings.fogStart = baseStart + farther;
    settings.fogEnd = baseEnd + farther;
}

void CameraHaze::OnDestroy() {
    // Without Start the saved range is still 0 and must not be written back.
    if (!started)
        return;
    if (engine::RenderSystem* system = engine::RenderSystem::Find()) {
        system->settings.fogStart = baseStart;
        system->settings.fogEnd = baseEnd;
    }
}
