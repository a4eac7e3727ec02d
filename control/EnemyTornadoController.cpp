// The bots' decisions: start-up colour and target, the per-frame choice between the player and
// the target prop, retargeting when the prop is lost, and being swallowed and coming back.
#include "control/EnemyTornadoController.h"

#include "control/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"

#include <cmath>

namespace {

constexpr float kHiddenEffectTime = 50;  // a playback position that empties the effects
constexpr float kBotNeedScore = 25;
constexpr float kRetargetDelay = 0.1f;       // seconds
constexpr float kTargetHeightFactor = 1.5f;  // props above 1.5 × the bot's own height are out of reach

// Red, yellow and blue one draw in five each, green two in five.
engine::Vec4 ColorForDraw(int r) {
    if (r <= 19)
        return {1, 0, 0, 1};
    if (r <= 39)
        return {1, 235.f / 255.f, 4.f / 255.f, 1};
    if (r <= 59)
        return {0, 0, 1, 1};
    return {0, 1, 0, 1};
}

bool IsCaught(const EnemyDestroyer& prop) {
    return prop.isAround || prop.isEnterCollider;
}

}  // namespace

void EnemyTornadoController::Start() {
    Stats::Start();
    PickColor();
    needScore = kBotNeedScore;
    FindPropTarget();
}

void EnemyTornadoController::PickColor() {
    PaintEffects({bodyEffect, borderEffect, groundEffect}, ColorForDraw(engine::Random::Range(0, 100)));
}

void EnemyTornadoController::FindPropTarget() {
    const auto& props = Singleton<GameManager>::Instance().allObjectOnScene;
    if (props.empty())
        return;
    const int i = engine::Random::Range(0, static_cast<int>(props.size()));
    const engine::Ref<engine::GameObject>& picked = props[static_cast<size_t>(i)];
    if (!picked)
        return;
    const auto* pickedProp = picked->GetComponent<EnemyDestroyer>();
    if (!pickedProp || pickedProp->lvl > static_cast<float>(lvl))
        return;
    // The first entry of the list is never hunted: picking it leaves the bot without a target.
    target = i == 0 ? engine::Ref<engine::GameObject>() : picked;
    if (!target)
        return;
    const float ownY = transform().position().y;
    if (IsCaught(*pickedProp))
        target.Reset();
    else if (target->transform().position().y > ownY * kTargetHeightFactor)
        target.Reset();
}

void EnemyTornadoController::Update() {
    if (isDead) {
        TickResurrect();
        return;
    }
    // After the match the bot stays where it is: nothing moves behind the results.
    if (Singleton<GameManager>::Instance().levelComplite) {
        if (agent && agent->hasPath())
            agent->ResetPath();
        return;
    }
    ChooseDestination();
}

void EnemyTornadoController::ChooseDestination() {
    if (!target) {
        FindPropTarget();
        return;
    }
    if (ShouldChasePlayer()) {
        const engine::Ref<engine::Transform>& player = Singleton<GameManager>::Instance().player;
        if (!player) {
            if (!reportedNoPlayer)
                engine::Log::Error("bot '{}' cannot chase: the GameManager has no player", gameObject().name);
            reportedNoPlayer = true;
            return;
        }
        HeadFor(player->position());
        return;
    }
    const auto* prop = target->GetComponent<EnemyDestroyer>();
    if (!prop)
        return;
    if (IsCaught(*prop) || prop->lvl > static_cast<float>(lvl)) {
        StopAllRoutines();
        StartRoutine(RetargetLater());
        StartRoutine(ScanLoop());
        FindPropTarget();
        return;
    }
    const engine::Vec3 at = target->transform().position();
    HeadFor({at.x, transform().position().y, at.z});
}

bool EnemyTornadoController::ShouldChasePlayer() const {
    const PlayerController* player = Singleton<GameManager>::Instance().playerController.Get();
    if (!player || lvl <= player->lvl || player->isDead)
        return false;
    // A player just back cannot be swallowed: waiting beside it for the protection to end would
    // swallow it again at once.
    if (player->IsProtected())
        return false;
    // Tornadoes measure their distance along the world x axis alone.
    return std::abs(transform().position().x - player->transform().position().x) <= detectDistance;
}

void EnemyTornadoController::HeadFor(engine::Vec3 destination) {
    if (!agent) {
        if (!reportedNoAgent)
            engine::Log::Error("bot '{}' has no navigation agent: it cannot move", gameObject().name);
        reportedNoAgent = true;
        return;
    }
    agent->SetDestination(destination);
}

engine::Routine EnemyTornadoController::RetargetLater() {
    co_await engine::Seconds{kRetargetDelay};
    FindPropTarget();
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
