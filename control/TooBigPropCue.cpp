// The flash of a prop too big for the player's tornado, painted on the prop's mesh colour.
#include "control/TooBigPropCue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "match/EnemyDestroyer.h"
#include "match/Stats.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Vec3 kRefusedRed{0.95f, 0.08f, 0.06f};
const engine::Vec3 kRefusedGrey{0.18f, 0.18f, 0.2f};
constexpr float kFlashStrength = 0.85f;  // how far the flash colour lies from the prop's own

}  // namespace

engine::Vec3 TooBigPropCue::FlashColour(engine::Vec3 own) {
    // Red says "no" best, except on a prop that is red itself: that one goes dark.
    const bool reddish = own.r > own.g + 0.3f && own.r > own.b + 0.3f;
    return glm::mix(own, reddish ? kRefusedGrey : kRefusedRed, kFlashStrength);
}

void TooBigPropCue::Touched(EnemyDestroyer& prop) {
    engine::GameObject& object = prop.gameObject();
    Flash* flash = Find(object);
    if (flash && flash->active)
        return;
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (!renderer)
        return;
    if (!flash) {
        flashes.push_back({});
        flash = &flashes.back();
        flash->prop = &object;
    }
    flash->renderer = renderer;
    flash->ownColour = engine::Vec3(renderer->color);
    flash->elapsed = 0;
    flash->active = true;
    flash->lit = true;
    renderer->color = engine::Vec4(FlashColour(flash->ownColour), renderer->color.a);
    flash->shown += 1;
}

bool TooBigPropCue::Flashing(const engine::GameObject& prop) const {
    const Flash* flash = Find(prop);
    return flash && flash->active;
}

int TooBigPropCue::FlashesShown(const engine::GameObject& prop) const {
    const Flash* flash = Find(prop);
    return flash ? flash->shown : 0;
}

const engine::GameObject* TooBigPropCue::FlashingProp() const {
    for (const Flash& flash : flashes)
        if (flash.active && flash.prop)
            return flash.prop.Get();
    return nullptr;
}

bool TooBigPropCue::Lit(const engine::GameObject& prop) const {
    const Flash* flash = Find(prop);
    return flash && flash->active && flash->lit;
}

void TooBigPropCue::Update() {
    const auto* tornado = GetComponent<Stats>();
    const float dt = engine::Time::deltaTime();
    std::erase_if(flashes, [](const Flash& flash) { return !flash.prop || !flash.renderer; });
    for (Flash& flash : flashes) {
        if (!flash.active)
            continue;
        flash.elapsed += dt;
        const auto* prop = flash.prop->GetComponent<EnemyDestroyer>();
        // A prop caught meanwhile, or one the tornado has grown into, is no longer refused.
        const bool refused = prop && !prop->isAround && (!tornado || prop->lvl > static_cast<float>(tornado->lvl));
        if (!refused || flash.elapsed >= flashSeconds) {
            Restore(flash);
            continue;
        }
        const float phase = pulseSeconds > 0 ? std::fmod(flash.elapsed, pulseSeconds) / pulseSeconds : 0;
        // The flash colour first in each pulse, then the prop's own.
        flash.lit = phase < litShare;
        const engine::Vec3 shown = flash.lit ? FlashColour(flash.ownColour) : flash.ownColour;
        flash.renderer->color = engine::Vec4(shown, flash.renderer->color.a);
    }
}

TooBigPropCue::Flash* TooBigPropCue::Find(const engine::GameObject& prop) {
    const auto it = std::find_if(flashes.begin(), flashes.end(), [&](const Flash& f) { return f.prop.Get() == &prop; });
    return it == flashes.end() ? nullptr : &*it;
}

const TooBigPropCue::Flash* TooBigPropCue::Find(const engine::GameObject& prop) const {
    const auto it = std::find_if(flashes.begin(), flashes.end(), [&](const Flash& f) { return f.prop.Get() == &prop; });
    return it == flashes.end() ? nullptr : &*it;
}

void TooBigPropCue::Restore(Flash& flash) {
    flash.active = false;
    flash.lit = false;
    // The alpha may be another component's (a prop faded because it hides the player).
    if (flash.renderer)
        flash.renderer->color = engine::Vec4(flash.ownColour, flash.renderer->color.a);
}
