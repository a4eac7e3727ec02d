// A button that loads the open scene afresh: in an arena a new match begins from scratch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

class UtilitieRestart : public engine::Component {
public:
    engine::Ref<engine::Button> restartButton;  // the button of this object, found at start

    void Restart();

protected:
    void Start() override;
};
