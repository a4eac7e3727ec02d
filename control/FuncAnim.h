// Lets scene content (an animation's last frame) switch its own object off.
#pragma once

#include "engine/core/Component.h"

class FuncAnim : public engine::Component {
public:
    void SetActiveFalse();
};
