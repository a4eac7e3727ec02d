// Trigger tweens on panels.
#include "engine/ui/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {
namespace {

// Fast start, soft landing.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

}  // namespace

Animator::Animator() {
    AnimatorClip show;
    show.duration = 0.25f;
    show.toScale = Vec3{1};
    show.fromAlpha = 0;
    show.toAlpha = 1;
    clips["Show"] = show;

    AnimatorClip hide;
    hide.duration = 0.2f;
    hide.toScale = Vec3{0.8f, 0.8f, 1};
    hide.toAlpha = 0;
    hide.deactivateAtEnd = true;
    clips["Hide"] = hide;
}

CanvasGroup& Animator::Group() {
    if (CanvasGroup* group = GetComponent<CanvasGroup>())
        return *group;
    return gameObject().AddComponent<CanvasGroup>();
}

void Animator::SetTrigger(std::string_view name) {
    const auto found = clips.find(name);
    if (found == clips.end()) {
        Log::Error("Animator '{}': no trigger named '{}'", gameObject().name, name);
        return;
    }
    if (!isActiveAndEnabled() || playing == name)
        return;
    playing = found->first;
    clip = found->second;
    startScale = clip.fromScale.value_or(transform().localScale());
    startAlpha = clip.fromAlpha.value_or(Group().alpha);
    elapsed = 0;
    Apply(0);
    if (clip.duration <= 0)
        Finish();
}

void Animator::Update() {
    if (playing.empty())
        return;
    elapsed += Time::unscaledDeltaTime();
    if (elapsed >= clip.duration)
        Finish();
    else
        Apply(elapsed / clip.duration);
}

void Animator::Apply(float t) {
    const float eased = EaseOut(std::clamp(t, 0.f, 1.f));
    transform().localScale(startScale + (clip.toScale - startScale) * eased);
    Group().alpha = startAlpha + (clip.toAlpha - startAlpha) * eased;
}

void Animator::Finish() {
    Apply(1);
    playing.clear();
    if (clip.deactivateAtEnd) {
        hiddenByClip = true;
        gameObject().SetActive(false);
    }
}

void Animator::OnEnable() {
    // Back from a clip that hid it: visible again, whatever comes next.
    if (hiddenByClip)
        Group().alpha = 1;
    hiddenByClip = false;
}

void Animator::OnDisable() {
    // Hidden from outside mid-tween: land on the clip's end so the panel does not come back
    // half-faded (its deactivation has happened already).
    if (playing.empty())
        return;
    Apply(1);
    playing.clear();
}

}  // namespace engine
