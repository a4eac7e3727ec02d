// Being swallowed and coming back. Hunting props and chasing the player come with the bots'
// decisions.
#include "control/EnemyTornadoController.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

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
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->time(kHiddenEffectTime);
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->Clear();
    if (playerNameText)
        playerNameText->gameObject().SetActive(false);
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->Stop();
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
    if (playerNameText)
        playerNameText->gameObject().SetActive(true);
    PlayEffects();
}
