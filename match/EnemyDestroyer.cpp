// Prop behaviour from wake to absorption.
#include "match/EnemyDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "services/GameAudio.h"

#include <glm/glm.hpp>

namespace {

// Moves a captured prop through its stages, one step per frame in OrbitLoop, which Awake starts.
// Two flags set the stage: isAround makes the prop circle and be pulled in, and isEnterCollider
// replaces the pull with rising and shrinking. RiseAndShrink ends in DetroyEnemy, which credits
// the destroyer and hands the object to the manager for removal. While captured, the prop must be
// a child of its holder, since the pivot, the pull target and the absorb height come from the
// parent.
constexpr float kOrbitDegreesPerSecond = -270;  // counter-clockwise seen from above
constexpr float kPullSpeed = 6;                 // world units per second
constexpr float kRiseSpeed = 10;                // world units per second
constexpr float kShrinkRate = 1.5f;             // interpolation factor per second
constexpr float kAbsorbHeight = 5;              // local height above the holder
// So far up that moving towards it is nearly straight up for a prop near the origin.
const engine::Vec3 kRiseTarget{0, 1000000, 0};
const engine::Vec3 kShrunkScale{0.1f, 0.1f, 0.1f};

}  // namespace

float EnemyDestroyer::ScoreForLevel(float level) {
    // The level is cut to a whole number, so 3.7 scores 6 just as 3 does. Whatever falls outside 1
    // to 7 scores 50, level 0 included.
    switch (static_cast<int>(level)) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 6;
        case 4:
            return 10;
        case 5:
            return 15;
        case 6:
            return 20;
        case 7:
            return 40;
        default:
            return 50;
    }
}

void EnemyDestroyer::Awake() {
    gameObject().tag = "Prop";
    const auto maxLvl = static_cast<float>(Singleton<GameManager>::Instance().maxLvl);
    // The cap comes before the score is looked up: with a maxLvl of 6, a level 8 prop is worth 20,
    // not 50.
    if (lvl > maxLvl)
        lvl = maxLvl;
    scoreAdd = ScoreForLevel(lvl);

    auto* box = GetComponent<engine::BoxCollider>();
    if (!box || !GetComponent<engine::MeshCollider>())
        gameObject().AddComponent<engine::BoxCollider>();
    box = GetComponent<engine::BoxCollider>();
    box->isTrigger = true;
    engine::Vec3 centre = box->center();
    // Here and in the two steps below, a negative part of the centre is raised to 0 and the rest
    // is kept: (-1, 2, -3) ends as (0, 2, 0).
    if (centre.x < 0)
        box->center({0, centre.y, centre.z});
    centre = box->center();
    if (centre.y < 0)
        box->center({centre.x, 0, centre.z});
    centre = box->center();
    if (centre.z < 0)
        box->center({centre.x, centre.y, 0});
    StartRoutine(OrbitLoop());
}

engine::Routine EnemyDestroyer::OrbitLoop() {
    for (;;) {
        if (isAround || isEnterCollider) {
            engine::Transform* parent = transform().parent();
            const engine::Vec3 pivot = parent ? parent->position() : engine::Vec3(0);
            transform().RotateAround(pivot, engine::kUp, kOrbitDegreesPerSecond * engine::Time::deltaTime());
        }
        if (isAround)
            UpdatePull();
        co_await engine::EndOfFrame{};
    }
}

void EnemyDestroyer::UpdatePull() {
    engine::Transform* parent = transform().parent();
    if (!parent)
        return;
    const float distance = glm::distance(transform().position(), parent->position());
    if (isEnterCollider)
        RiseAndShrink();
    // The rise was tested above, so a prop that gets close enough now starts rising on the next
    // pass. The flag is not cleared here, so a prop that has risen beyond captureDistance is not
    // pulled back.
    if (distance > captureDistance && !isEnterCollider)
        PullToDestroyer();
    else
        isEnterCollider = true;
}

void EnemyDestroyer::PullToDestroyer() {
    const engine::Vec3 target = transform().parent()->position();
    transform().position(engine::MoveTowards(transform().position(), target, kPullSpeed * engine::Time::deltaTime()));
}

void EnemyDestroyer::RiseAndShrink() {
    const float dt = engine::Time::deltaTime();
    transform().position(engine::MoveTowards(transform().position(), kRiseTarget, kRiseSpeed * dt));
    // Each step closes a share of the remaining gap: at a dt of 0.02 that is 3 percent.
    transform().localScale(engine::Lerp(transform().localScale(), kShrunkScale, kShrinkRate * dt));
    const engine::Transform* parent = transform().parent();
    if (parent && parent->InverseTransformPoint(transform().position()).y >= kAbsorbHeight)
        DetroyEnemy();
}

void EnemyDestroyer::DetroyEnemy() {
    if (destroyer) {
        destroyer->Score(destroyer->Score() + scoreAdd);
        destroyer->countItems += 1;
        if (destroyer->gameObject().CompareTag("Player")) {
            // Invoked after the score is stored, because the HUD's listener reads the current
            // value.
            Singleton<GameManager>::Instance().scoreChanged.Invoke();
            GameAudio::Play(GameSound::Absorb);
        }
    }
    Singleton<GameManager>::Instance().RemoveFromAllObjects(&gameObject());
}
