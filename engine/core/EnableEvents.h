// Lets a scene bind work to an object becoming active, as an editor binds an animation event:
// `onEnable` runs every time the object becomes active and enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class EnableEvents : public Component {
public:
    Event<> onEnable;

protected:
    void OnEnable() override { onEnable.Invoke(); }
};

}  // namespace engine
