// Keeps the player's mover blocked by exactly the solid props it cannot absorb yet: buses,
// kiosks and buildings above its level. Smaller street props never block.
#pragma once

#include "engine/core/Component.h"

class SolidPropFilter : public engine::Component {
public:
    int shownLevel = 0;  // the level the mask was last built for

    // Before the mover runs in the same frame.
    int ExecutionOrder() const override { return -5; }

protected:
    void Update() override;
};
