// Growth and absorption of a tornado: the per-frame scan that captures props and swallows
// smaller tornadoes, and the level-up that multiplies the needed score and grows the tornado.
#include "match/Stats.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "services/GameAudio.h"

#include <cmath>

namespace {

constexpr float kSwallowDistanceX = 5;  // world x units
constexpr float kSwallowScore = 10;

// Null when the child is missing and also when it carries no particle system. The effect methods
// below test each link before use, so a tornado may lack any of its effects.
engine::ParticleSystem* EffectOfChild(engine::Transform& tornado, const char* childName) {
    engine::Transform* child = tornado.Find(childName);
    return child ? child->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

// Tornadoes compare their distance on the world x axis alone.
float DistanceAlongX(const engine::Transform& a, const engine::Transform& b) {
    return std::abs(a.position().x - b.position().x);
}

}  // namespace

void Stats::Start() {
    // A link set beforehand is kept; the lookup only fills an empty one, and a tornado without an
    // agent simply leaves it null.
    if (!agent)
        agent = GetComponent<engine::NavMeshAgent>();
    bodyEffect = GetComponent<engine::ParticleSystem>();
    borderEffect = EffectOfChild(transform(), "TornadoBorders 1");
    groundEffect = EffectOfChild(transform(), "Ground");
    childProps = transform().Find("ChildProps");
    if (!childProps)
        engine::Log::Error("tornado '{}' has no child \"ChildProps\": it cannot capture props", gameObject().name);
    SetNameText();
    // Started last because a routine's first step runs at once: that first scan already needs
    // childProps to hold a captured prop.
    StartRoutine(ScanLoop());
}

// The label does not follow playerName by itself, so whoever changes the name must call this
// again, as GameManager::AssignBotNames does after picking a bot's name.
void Stats::SetNameText() {
    if (playerNameText)
        playerNameText->text = playerName;
}

void Stats::PlayEffects() {
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->Play();
}

void Stats::EmptyEffects(float borderTime, float bodyTime, float groundTime) {
    if (borderEffect)
        borderEffect->time(borderTime);
    if (bodyEffect)
        bodyEffect->time(bodyTime);
    if (groundEffect)
        groundEffect->time(groundTime);
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->Clear();
}

// Needs no tornado instance: GameManager calls it with its own three effect links to apply the
// saved colour. Empty links are skipped.
void Stats::PaintEffects(std::initializer_list<engine::Ref<engine::ParticleSystem>> effects, engine::Vec4 color) {
    for (const auto& effect : effects) {
        if (!effect)
            continue;
        effect->startColor = color;
        effect->Clear();
    }
}

void Stats::StopEffects() {
    for (const auto& effect : {borderEffect, bodyEffect, groundEffect})
        if (effect)
            effect->Stop();
}

void Stats::ShowNameLabel(bool visible) {
    if (playerNameText)
        playerNameText->gameObject().SetActive(visible);
}

// Assigning through this setter, not to the field, is what makes a gain count towards a level.
void Stats::Score(float value) {
    score = value;
    CheckLevelUp();
}

// Reaching the need exactly is enough. At maxLvl the test fails whatever the score, so growth
// stops there.
void Stats::CheckLevelUp() {
    if (score >= needScore && lvl < Singleton<GameManager>::Instance().maxLvl)
        UpdateSize();
}

// Performs one level-up without testing the score itself, which is why GameManager::RiseLevel can
// call it repeatedly to lift the player from level 4. Points above the need are not carried over:
// with a need of 30 and a factor of 8, a score of 39 becomes 0 and the next need is 240.
void Stats::UpdateSize() {
    GameManager& manager = Singleton<GameManager>::Instance();
    needScore *= manager.scoreMultiplyCoef;
    score = 0;
    // A need that is not above 0 would be met again at once, level-up after level-up without end.
    if (needScore <= 0)
        engine::Log::Error("'{}' needs {} points for its next level: scoreMultiplyCoef must be above 0",
                           gameObject().name, needScore);
    else
        CheckLevelUp();
    // lvl is still the level being left, so going from 1 to 2 reads entry 0. The list therefore
    // needs an entry for each level that can be left; without one the tornado keeps its size and
    // level.
    const int index = lvl - 1;
    if (index < 0 || index >= static_cast<int>(manager.sizeLevelsOffset.size())) {
        engine::Log::Error("sizeLevelsOffset has no entry for level {} of '{}'", lvl, gameObject().name);
        return;
    }
    const float factor = manager.sizeLevelsOffset[static_cast<size_t>(index)];
    const engine::Vec3 newScale = transform().localScale() * factor;
    if (gameObject().CompareTag("Enemy") && agent)
        agent->speed += 1.5f;
    // Runs before the new scale and level are stored, so an override still sees the old level. The
    // scale was computed above, so the assignment below replaces any scale an override sets.
    OnGrow(factor);
    transform().localScale(newScale);
    lvl += 1;
    // Raised after lvl has changed so that listeners read the new level; it fires for a bot's
    // growth as well as the player's.
    manager.scoreChanged.Invoke();
    if (gameObject().CompareTag("Player"))
        GameAudio::Play(GameSound::LevelUp);
}

engine::Routine Stats::ScanLoop() {
    for (;;) {
        ScanAround();
        co_await engine::EndOfFrame{};
    }
}

void Stats::ScanAround() {
    // Once the match is over nothing is captured or swallowed: the ranking already made stands.
    if (Singleton<GameManager>::Instance().levelComplite)
        return;
    const engine::Profiler::Scope profile("scan");
    // The vertical scale drives the reach. From level 5 on it is divided by a growing number,
    // which offsets the tornado's growth: at level 5 a scale of 2.6 gives 2.6 / 1.3 * 2 = 4, where
    // the level 4 formula would give 5.2.
    const float s = transform().localScale().y;
    const engine::Vec3 p = transform().position();
    float radius = 0;
    float heightFactor = 0;
    switch (lvl) {
        case 1:
        case 2:
        case 3:
            radius = s * 3;
            heightFactor = 8;
            break;
        case 4:
            radius = s * 2;
            heightFactor = 8;
            break;
        case 5:
            radius = s / 1.3f * 2;
            heightFactor = 8.6f;
            break;
        case 6:
            radius = s / 1.7f * 2;
            heightFactor = 12.4f;
            break;
        case 7:
            radius = s / 2.4f * 2;
            heightFactor = 16.8f;
            break;
        case 8:
            radius = s / 3.5f * 2;
            heightFactor = 32;
            break;
        default:
            // Any level outside 1 to 8 ends up here with a sphere that does not follow the
            // tornado, so a higher top level needs its own case above.
            AbsorbInSphere({0, 0, 0}, 0);
            return;
    }
    // The factor multiplies the tornado's own y to lift the centre: at level 1 a y of 0.5 puts it
    // at 4, while a y of 0 stays at 0.
    AbsorbInSphere({p.x, p.y * heightFactor, p.z}, radius);
}

void Stats::AbsorbInSphere(engine::Vec3 centre, float radius) {
    // Destruction waits for the end of the step, so every hit stays valid during the scan. The
    // list is kept between frames to spare an allocation per scan.
    engine::Physics::OverlapSphereNonAlloc(centre, radius, hits);
    for (engine::Collider* hit : hits) {
        if (!hit || !hit->IsAlive())
            continue;
        // Tested for each hit because handling an earlier one may change this tornado's state. It
        // also keeps a swallowed tornado, whose scan routine goes on running, from taking
        // anything.
        if (isDead)
            return;
        engine::GameObject& object = hit->gameObject();
        if (TryCapture(object))
            continue;
        TrySwallowPlayer(object);
        TrySwallowBot(object);
    }
}

// Returns true when the hit is a prop, captured or not, so that the caller skips the swallow
// tests; false means only that it is something else.
bool Stats::TryCapture(engine::GameObject& hit) {
    if (!hit.CompareTag("Prop"))
        return false;
    auto* prop = hit.GetComponent<EnemyDestroyer>();
    // isAround gives a prop to the first tornado that reaches it; later scans, by this tornado or
    // another, leave it alone.
    if (!prop || prop->isAround || isDead)
        return true;
    // An equal level is enough: a level 3 prop is taken at level 3, while one of 3.5 has to wait
    // for level 4.
    if (prop->lvl > static_cast<float>(lvl)) {
        OnPropTooBig(*prop);
        return true;
    }
    if (!childProps) {
        engine::Log::Error("tornado '{}' cannot hold a prop: no \"ChildProps\"", gameObject().name);
        return true;
    }
    // GameManager::DestroyEnemy walks the children of this holder to credit props still circling,
    // so a captured prop must hang under it.
    hit.transform().SetParent(childProps.Get(), true);
    prop->destroyer = this;
    prop->isAround = true;
    if (auto* box = hit.GetComponent<engine::BoxCollider>())
        box->enabled(false);
    if (auto* mesh = hit.GetComponent<engine::MeshCollider>())
        mesh->enabled(false);
    if (gameObject().CompareTag("Player"))
        GameAudio::Play(GameSound::Capture, GameAudio::CaptureRate(prop->lvl));
    return true;
}

// Levels must differ, so two level 3 tornadoes pass through each other, and a gap of exactly 5 on
// x is already too far. Protection on either side blocks it. victim is written even when the
// answer is false, so use it only after true.
bool Stats::IsSwallowable(engine::GameObject& hit, Stats*& victim) const {
    victim = hit.GetComponent<Stats>();
    return victim && victim != this && !victim->isDead && !IsProtected() && !victim->IsProtected() &&
           victim->lvl < lvl && DistanceAlongX(transform(), hit.transform()) < kSwallowDistanceX;
}

// Only a bot's scan gets past the first test. The kind is then checked against the tag, so a
// wrongly tagged object is reported before any count, event or score changes.
void Stats::TrySwallowPlayer(engine::GameObject& hit) {
    Stats* victim = nullptr;
    if (TornadoKind() != Kind::Bot || !hit.CompareTag("Player") || !IsSwallowable(hit, victim))
        return;
    if (victim->TornadoKind() != Kind::Player) {
        engine::Log::Error("'{}' is tagged \"Player\" but has no PlayerController", hit.name);
        return;
    }
    dieCount += 1;
    Singleton<GameManager>::Instance().playerSwallowed.Invoke();
    GameAudio::Play(GameSound::Death);
    victim->OnSwallowed();
    ScoreForSwallow();
}

void Stats::TrySwallowBot(engine::GameObject& hit) {
    Stats* victim = nullptr;
    if (!hit.CompareTag("Enemy") || !IsSwallowable(hit, victim))
        return;
    if (victim->TornadoKind() != Kind::Bot) {
        engine::Log::Error("'{}' is tagged \"Enemy\" but has no EnemyTornadoController", hit.name);
        return;
    }
    dieCount += 1;
    Singleton<GameManager>::Instance().botSwallowed.Invoke();
    GameAudio::Play(gameObject().CompareTag("Player") ? GameSound::SwallowYours : GameSound::SwallowRival);
    victim->OnSwallowed();
    ScoreForSwallow();
}

// At maxLvl a swallow still counts in dieCount but earns no points. Below it, a score of 20 with a
// need of 30 reaches 30 and levels up.
void Stats::ScoreForSwallow() {
    if (lvl < Singleton<GameManager>::Instance().maxLvl) {
        Score(Score() + kSwallowScore);
        CheckLevelUp();
    }
}
