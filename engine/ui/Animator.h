// Named triggers on a panel that play short tweens of its scale and fade. "Show" grows the panel
// from whatever scale it has to (1, 1, 1) while fading it in; "Hide" shrinks and fades it out
// and then deactivates its object. Tweens run on real (unscaled) time so panels still animate
// while the game is paused. Further triggers can be added to `clips`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CanvasGroup;

struct AnimatorClip {
    float duration = 0.25f;         // seconds, >= 0
    std::optional<Vec3> fromScale;  // empty: start from the current scale
    Vec3 toScale{1};
    std::optional<float> fromAlpha;  // empty: start from the current alpha
    float toAlpha = 1;
    bool deactivateAtEnd = false;
};

class Animator : public Component {
public:
    Animator();

    std::map<std::string, AnimatorClip, std::less<>> clips;

    // Plays the clip of that name from the start. A trigger of the clip that is already playing
    // lets it go on; an unknown name logs an error. An inactive panel ignores triggers: it must
    // be activated before "Show".
    void SetTrigger(std::string_view name);
    // The clip playing now, or empty.
    const std::string& currentClip() const { return playing; }
    bool IsPlaying() const { return !playing.empty(); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    CanvasGroup& Group();
    void Apply(float t);
    void Finish();

    std::string playing;
    AnimatorClip clip;
    Vec3 startScale{1};
    float startAlpha = 1;
    float elapsed = 0;
    bool hiddenByClip = false;
};

}  // namespace engine
