// The player's tornado: its name from the profile, the camera that backs off as it grows, and
// the death countdown after a bigger bot has swallowed it.
#pragma once

#include "match/Stats.h"

namespace engine {
class Camera;
}

class CameraController;

class PlayerController : public Stats {
public:
    engine::Ref<engine::Camera> cam;  // empty means the scene's main camera
    engine::Ref<CameraController> camController;
    float deathTimer = 5;  // seconds
    float timeLeft = 0;    // seconds left on the running countdown
    bool timerRunning = false;
    engine::Ref<engine::TextMesh> dieTextTimer;  // shows the countdown
    // Seconds after coming back in which no tornado swallows it and it swallows none: all
    // tornadoes share one spawn point, and a bigger bot near the return would swallow it again.
    float returnProtection = 3;
    float protectionLeft = 0;  // seconds left of it

    bool IsProtected() const override { return protectionLeft > 0; }

    void UpdateSize() override;
    void TimerDeath();
    void StopTimer();

    // The player's start must come before any start that levels it up (the match manager's).
    int ExecutionOrder() const override { return -10; }

protected:
    Kind TornadoKind() const override { return Kind::Player; }
    void OnSwallowed() override { TimerDeath(); }
    void OnGrow(float factor) override;
    void OnPropTooBig(EnemyDestroyer& prop) override;
    void Start() override;
    void Update() override;

private:
    void TickDeathTimer();
    void ShowTimeLeft();
};
