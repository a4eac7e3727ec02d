// Moves the distance haze out with the camera: as the camera backs away from a growing tornado,
// the fog starts and ends that much further, so the zoomed-out city keeps its colours.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CameraHaze : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // what the camera looks at: the player's tornado

    // After the camera has followed in this frame.
    int ExecutionOrder() const override { return 55; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;  // the next scene finds the fog as this one found it

private:
    float baseDistance = 0;  // camera to target at start, world units
    float baseStart = 0;     // the scene's fog range at that distance
    float baseEnd = 0;
    bool started = false;
};
