// The death circle: a radial countdown beside a button that offers a rewarded video for a
// revive. When the video pays, or when the countdown runs out, the player's death ends and the
// circle hides. Started from the scene (the death panel starts it as it shows).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class LoseCircle : public engine::Component {
public:
    engine::Ref<engine::Image> circle;  // radial fill in [0, 1]
    engine::Ref<engine::Button> adsButton;
    float adsTime = 0;           // seconds the countdown starts from
    float timeToAdsRestart = 0;  // seconds of a full circle: the fill is timeLeft ÷ this
    float timeLeft = 0;          // seconds
    bool isCounting = false;

    void TimerStart();
    void ShowReviveAd();
    void Revive();

protected:
    void Start() override;
    void Update() override;

private:
    void EndDeath();
};
