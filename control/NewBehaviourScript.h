// An empty component that some scene objects carry; it does nothing.
#pragma once

#include "engine/core/Component.h"

class NewBehaviourScript : public engine::Component {
protected:
    void Start() override {}
    void Update() override {}
};
