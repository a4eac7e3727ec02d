// The blink of a protected tornado, switching the components that draw it.
#include "control/ProtectionBlink.h"

#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

namespace {

// The props being absorbed hang under the tornado's holder; they are not its look.
template <typename Drawn>
void SwitchLook(engine::GameObject& tornado, const engine::Transform* holder, bool visible) {
    for (Drawn* drawn : tornado.GetComponentsInChildren<Drawn>(/*includeInactive=*/true)) {
        if (holder && (&drawn->transform() == holder || drawn->transform().IsChildOf(*holder)))
            continue;
        if (drawn->enabled() != visible)
            drawn->enabled(visible);
    }
}

}  // namespace

void ProtectionBlink::Update() {
    const auto* player = GetComponent<PlayerController>();
    if (!player || !player->IsProtected()) {
        if (hidden)
            ShowLook(true);
        clock = 0;
        return;
    }
    clock += engine::Time::deltaTime();
    // Shown first: the tornado is seen coming back before it blinks.
    const float phase = blinkSeconds > 0 ? std::fmod(clock, blinkSeconds) / blinkSeconds : 0;
    // Set again every frame: what draws the tornado may switch its own parts back on meanwhile.
    ShowLook(phase < 1 - hiddenShare);
}

void ProtectionBlink::ShowLook(bool visible) {
    hidden = !visible;
    const auto* player = GetComponent<PlayerController>();
    const engine::Transform* holder = player ? player->GetChildPropsTransform() : nullptr;
    SwitchLook<engine::ParticleSystem>(gameObject(), holder, visible);
    SwitchLook<engine::MeshRenderer>(gameObject(), holder, visible);
}
