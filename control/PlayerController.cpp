// Player-only behaviour on top of the shared tornado record.
#include "control/PlayerController.h"

#include "control/CameraController.h"
#include "control/PlayerMove.h"
#include "control/TooBigPropCue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "match/GameManager.h"
#include "services/GameAudio.h"

#include <string>

namespace {

constexpr float kBorderDeathTime = 10;  // playback positions that empty the effects at once
constexpr float kBodyDeathTime = 10;
constexpr float kGroundDeathTime = 50;

void SetLabelVisible(const engine::Ref<engine::TextMesh>& label, bool visible) {
    if (label)
        label->gameObject().SetActive(visible);
}

}  // namespace

void PlayerController::Start() {
    Stats::Start();
    if (!cam)
        cam = engine::Camera::main();
    if (cam)
        camController = cam->GetComponent<CameraController>();
    if (!cam)
        cam = engine::Camera::main();
    playerName = Singleton<GameManager>::Instance().PlayerName();
    SetNameText();
}

// Lets the shared record do the level-up, then backs the camera off to match. The level is
// compared before and after, so a call that did not change it leaves the camera alone.
void PlayerController::UpdateSize() {
    const int levelBefore = lvl;
    Stats::UpdateSize();
    if (lvl == levelBefore)
        return;  // the level-up itself ended early (logged there)
    if (!camController) {
        engine::Log::Error("the player's camera has no CameraController: the camera keeps its offset");
        return;
    }
    const auto& factors = Singleton<GameManager>::Instance().sizeLevelsOffset;
    // Level 1 has no entry: reaching level 2 uses entry 0, reaching level 5 uses entry 3.
    const int index = lvl - 2;
    if (index < 0 || index >= static_cast<int>(factors.size())) {
        engine::Log::Error("sizeLevelsOffset has no entry {} for the camera", index);
        return;
    }
    const float factor = factors[static_cast<size_t>(index)];
    // The factors compound, since each one multiplies the current offset: 1.2 followed by 1.5
    // leaves the camera 1.8 times as far up and back. The sideways offset is kept.
    camController->offset.y *= factor;
    camController->offset.z *= factor;
}

void PlayerController::OnGrow(float factor) {
    if (gameObject().CompareTag("Player"))
        if (auto* move = GetComponent<PlayerMove>())
            move->speed += factor;
}

void PlayerController::OnPropTooBig(EnemyDestroyer& prop) {
    if (auto* cue = GetComponent<TooBigPropCue>())
        cue->Touched(prop);
}

// Starts the countdown that Update carries on and StopTimer ends. Setting timeLeft here gives each
// death the full deathTimer.
void PlayerController::TimerDeath() {
    isDead = true;
    SetLabelVisible(dieTextTimer, true);
    EmptyEffects(kBorderDeathTime, kBodyDeathTime, kGroundDeathTime);
    ShowNameLabel(false);
    StopEffects();
    timerRunning = true;
    timeLeft = deathTimer;
    ShowTimeLeft();
}

void PlayerController::Update() {
    // Protection runs down only while the player is alive.
    if (isDead && timerRunning)
        TickDeathTimer();
    else if (!isDead && protectionLeft > 0)
        protectionLeft -= engine::Time::deltaTime();
}

void PlayerController::TickDeathTimer() {
    // Tested before subtracting, so the return comes one Update after the time has run out, and
    // the label shows 0 in between.
    if (timeLeft <= 0) {
        StopTimer();
        return;
    }
    timeLeft -= engine::Time::deltaTime();
    ShowTimeLeft();
}

void PlayerController::ShowTimeLeft() {
    // The cast drops the fraction: 4.9 shows as 4, and the whole last second shows as 0.
    if (dieTextTimer)
        dieTextTimer->text = std::to_string(static_cast<int>(timeLeft));
}

// The player is alive and protected again before playerBack is invoked, so its listeners already
// find the restored state.
void PlayerController::StopTimer() {
    SetLabelVisible(dieTextTimer, false);
    isDead = false;
    timerRunning = false;
    protectionLeft = returnProtection;
    ShowNameLabel(true);
    Singleton<GameManager>::Instance().playerBack.Invoke();
    PlayEffects();
    GameAudio::Play(GameSound::Return);
}
