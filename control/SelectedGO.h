// Marks a point of a scene (a spawn point, say) with a sphere that only a debug overlay shows:
// with the overlay off, which is always the case in play, it draws nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class SelectedGO : public engine::Component {
public:
    engine::Vec4 color{1, 1, 0, 0.5f};
    float radius = 1;  // world units

    // Switched on by the game's debug flag before a scene loads; off in every ordinary run.
    static inline bool debugOverlay = false;

    bool IsDrawn() const { return static_cast<bool>(sphere); }

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> sphere;
};
