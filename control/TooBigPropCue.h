// Shows the player which props are still too big for its tornado: a prop above the tornado's
// level that its scan touches flashes for a moment (toward red, or toward dark grey for a prop
// that is red already), so that a player pushing against it sees at once that it will not come
// loose, and learns to look for smaller things. Touched on, it goes on flashing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class EnemyDestroyer;

class TooBigPropCue : public engine::Component {
public:
    float flashSeconds = 0.9f;  // one cue: a few pulses of the flash colour
    float pulseSeconds = 0.3f;  // one pulse: the flash colour first, then the prop's own
    float litShare = 0.6f;      // of a pulse, the part in the flash colour

    // The player's scan has touched a prop above its level; a prop that is flashing already
    // keeps its flash.
    void Touched(EnemyDestroyer& prop);
    // Whether the prop's flash is on screen now, and how many flashes it has shown in all.
    bool Flashing(const engine::GameObject& prop) const;
    int FlashesShown(const engine::GameObject& prop) const;
    // A prop flashing now, if any (the oldest flash), and whether it shows the flash colour now.
    const engine::GameObject* FlashingProp() const;
    bool Lit(const engine::GameObject& prop) const;

    // The colour a prop of colour `own` shows at the top of its pulse.
    static engine::Vec3 FlashColour(engine::Vec3 own);

protected:
    void Update() override;

private:
    struct Flash {
        engine::Ref<engine::GameObject> prop;
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Vec3 ownColour{1};
        float elapsed = 0;
        bool active = false;  // false: the flash is over; the entry keeps the count
        bool lit = false;
        int shown = 0;
    };
    Flash* Find(const engine::GameObject& prop);
    const Flash* Find(const engine::GameObject& prop) const;
    static void Restore(Flash& flash);

    std::vector<Flash> flashes;
};
