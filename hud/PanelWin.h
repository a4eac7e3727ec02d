// Holds two references of the results screen for the scene; nothing reads them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PanelWin : public engine::Component {
public:
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::Text> dieCountText;
};
