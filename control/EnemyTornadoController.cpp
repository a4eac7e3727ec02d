// Being swallowed and coming back. Hunting props and chasing the player come with the bots'
// decisions.
#include "control/EnemyTornadoController.h"

#include "engine/core/Time.h"

namespace {

constexpr float kHiddenEffectTime = 50;  // a playback position that empties the effects
constexpr float kBotNeedScore = 25;

}  // namespace

void EnemyTornadoController::Start() {
    Stats::Start();
    needScore = kBotNeedScore;
}

void EnemyTornadoController::Update() {
    if (isDead)
        TickResurrect();
}

void EnemyTornadoController::StopTornado() {
    EmptyEffects(kHiddenEffectTime, kHiddenEffectTime, kHiddenEffectTime);
    ShowNameLabel(false);
    StopEffects();
    resurrectTimer = timeToRessurect;
    isDead = true;
}

void EnemyTornadoController::TickResurrect() {
    if (resurrectTimer > 0)
        resurrectTimer -= engine::Time::deltaTime();
    else
        Resurrect();
}

void EnemyTornadoController::Resurrect() {
    isDead = false;
    ShowNameLabel(true);
    PlayEffects();
}
