// The autopilot's choices: flee a bigger tornado close by, else chase a smaller bot close by, else
// head for the nearest prop that can be taken; when the tornado has not moved for a while, take a
// detour.
#include "control/Autopilot.h"

#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "control/TooBigPropCue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

namespace {

constexpr float kStuckCheckSeconds = 1.2f;
constexpr float kStuckDistance = 1.0f;  // world units moved in one check period
constexpr float kDetourSeconds = 0.8f;

// Drops the height: world z becomes the y of the 2D vector, so distances built on it ignore how
// high things are.
engine::Vec2 Flat(engine::Vec3 v) {
    return {v.x, v.z};
}

// Turns counter-clockwise for positive degrees and keeps the length: {0, 1} turned by 90 gives
// {-1, 0}.
engine::Vec2 Turned(engine::Vec2 v, float degrees) {
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Autopilot::Start() {
    const engine::Vec2 screen = engine::UiSystem::ScreenSize();
    pressPoint = {screen.x * 0.5f, screen.y * 0.3f};
    lastCheckedPosition = transform().position();
    // A tornado that has not had the time to move is not stuck.
    untilStuckCheck = kStuckCheckSeconds;
}

void Autopilot::Update() {
    if (Singleton<GameManager>::Instance().levelComplite) {
        Release();
        return;
    }
    // Runs before this frame's choice, so the frame's time is booked to the state the previous
    // Update left.
    Measure();
    WatchTooBigCue();
    if (pauseLeft > 0) {
        pauseLeft -= engine::Time::deltaTime();
        Release();
        return;
    }
    // A press takes a frame of its own and dragging starts with the next Update. After a pause
    // this path puts the finger down again.
    if (!pressed) {
        Press();
        return;
    }
    CheckStuck();
    untilRetarget -= engine::Time::deltaTime();
    // A detour holds the direction set by CheckStuck. That call also cleared the target, so the
    // first frame after the detour chooses anew, whatever untilRetarget says.
    if (detourLeft > 0) {
        detourLeft -= engine::Time::deltaTime();
    } else if (untilRetarget <= 0 || !target) {
        untilRetarget = retargetSeconds;
        direction = ChooseDirection();
        // This frame still drags; the finger lifts in the next Update, when pauseLeft is above
        // zero.
        if (pauseChance > 0 && engine::Random::value() < pauseChance) {
            pauseLeft = pauseSeconds;
            untilStuckCheck = kStuckCheckSeconds + pauseSeconds;  // standing still is not being stuck
        }
    }
    Drag(direction);
}

void Autopilot::PlayLikeABeginner() {
    retargetSeconds = 1.5f;
    dangerDistance = 7;
    huntDistance = 0;
    wanderDegrees = 60;
    noticeChance = 0.3f;
    pauseChance = 0.25f;
    levelsMisjudged = 1;
    flashesToLearn = 2;
}

engine::Vec2 Autopilot::ChooseDirection() {
    MeasureChoice();
    engine::Vec2 away{0};
    // When the draw fails, FleeDirection is not called and a bigger tornado goes unseen until the
    // next choice. Fleeing leaves the old target in place.
    fleeing = engine::Random::value() < noticeChance && FleeDirection(away);
    if (fleeing)
        return away;
    target = NearestSmallerBot();
    if (!target)
        target = NearestTakeableProp();
    if (!target)
        return direction;
    const engine::Vec2 toTarget = Flat(target->transform().position() - transform().position());
    // Right on top of the target the vector has almost no length and cannot be normalized, so the
    // last heading stands in.
    const engine::Vec2 straight = glm::length(toTarget) > 1e-3f ? glm::normalize(toTarget) : direction;
    return wanderDegrees > 0 ? Turned(straight, engine::Random::Range(-wanderDegrees, wanderDegrees)) : straight;
}

engine::GameObject* Autopilot::NearestTakeableProp() const {
    const auto* self = GetComponent<PlayerController>();
    const engine::Vec3 here = transform().position();
    engine::GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const auto& entry : Singleton<GameManager>::Instance().allObjectOnScene) {
        if (!entry)
            continue;
        const auto* prop = entry->GetComponent<EnemyDestroyer>();
        // With levelsMisjudged at 1, a level 2 tornado accepts level 3 props too, until
        // KnownTooBig rules that level out.
        if (!prop || prop->isAround || !self || prop->lvl > static_cast<float>(self->lvl) + levelsMisjudged)
            continue;
        if (prop->lvl > static_cast<float>(self->lvl) && KnownTooBig(prop->lvl))
            continue;
        // Prefer props worth more, at a cost in distance.
        const float cost = glm::distance(Flat(entry->transform().position()), Flat(here)) / (1 + prop->scoreAdd * 0.1f);
        // The cost falls with the score: a prop worth 10 at 20 units costs 20 / 2 = 10, the same
        // as one worth 0 at 10 units. On a tie the earlier entry stays.
        if (cost < bestCost) {
            bestCost = cost;
            best = entry.Get();
        }
    }
    return best;
}

engine::GameObject* Autopilot::NearestSmallerBot() const {
    const auto* self = GetComponent<PlayerController>();
    if (!self)
        return nullptr;
    const engine::Vec2 here = Flat(transform().position());
    engine::GameObject* best = nullptr;
    // Starting from huntDistance makes this both the range limit and the nearest distance so far;
    // with 0 no bot is found.
    float bestDistance = huntDistance;
    for (const auto& tornado : Singleton<GameManager>::Instance().playersOnScene) {
        if (!tornado || tornado.Get() == self || tornado->isDead || tornado->lvl >= self->lvl)
            continue;
        const float distance = glm::distance(Flat(tornado->transform().position()), here);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &tornado->gameObject();
        }
    }
    return best;
}

// Adds up a push away from each bigger living tornado in range, of length 1 / distance: 0.2 at 5
// units, 0.1 at 10, so nearer ones count more. The away argument is written only when the result
// is true.
bool Autopilot::FleeDirection(engine::Vec2& away) const {
    const auto* self = GetComponent<PlayerController>();
    if (!self)
        return false;
    engine::Vec2 push{0};
    for (const auto& tornado : Singleton<GameManager>::Instance().playersOnScene) {
        if (!tornado || tornado.Get() == self || tornado->isDead || tornado->lvl <= self->lvl)
            continue;
        const engine::Vec2 offset = Flat(transform().position() - tornado->transform().position());
        const float distance = glm::length(offset);
        if (distance < dangerDistance && distance > 1e-3f)
            push += offset / (distance * distance);
    }
    // Pushes from opposite sides can cancel out; there is then no direction to normalize, and
    // ChooseDirection goes on to pick a target.
    if (glm::length(push) < 1e-6f)
        return false;
    away = glm::normalize(push);
    return true;
}

void Autopilot::CheckStuck() {
    untilStuckCheck -= engine::Time::deltaTime();
    if (untilStuckCheck > 0)
        return;
    untilStuckCheck = kStuckCheckSeconds;
    const engine::Vec3 here = transform().position();
    // Compares only the two ends of the period, so circling back to the start counts as stuck as
    // well. The turn of 60 to 300 degrees keeps the detour at least 60 degrees off the blocked
    // heading.
    if (glm::distance(Flat(here), Flat(lastCheckedPosition)) < kStuckDistance) {
        // Blocked by something it cannot take: go sideways for a moment, then choose again.
        const engine::Vec2 turned = Turned(direction, engine::Random::Range(60.f, 300.f));
        direction = glm::length(turned) > 1e-3f ? glm::normalize(turned) : engine::Vec2(0, 1);
        detourLeft = kDetourSeconds;
        target.Reset();
    }
    lastCheckedPosition = here;
}

void Autopilot::WatchTooBigCue() {
    const auto* cue = GetComponent<TooBigPropCue>();
    if (!cue || flashesToLearn <= 0 || !target || !target->GetComponent<EnemyDestroyer>())
        return;
    const int shown = cue->FlashesShown(*target);
    if (target.Get() != cueTarget) {
        // Only what it sees while heading for this prop counts.
        cueTarget = target.Get();
        cueTargetFlashes = shown;
        return;
    }
    // Only the increase since the last look is added: 3 flashes at first sight and 5 now add 2.
    if (shown <= cueTargetFlashes)
        return;
    // The ten counters stand for levels 0 to 9: 2.7 counts as 2, and anything above 9 shares the
    // last one. KnownTooBig must keep the same mapping.
    const auto level = static_cast<size_t>(std::clamp(target->GetComponent<EnemyDestroyer>()->lvl, 0.f, 9.f));
    flashesSeen[level] += shown - cueTargetFlashes;
    cueTargetFlashes = shown;
}

bool Autopilot::KnownTooBig(float propLevel) const {
    const auto level = static_cast<size_t>(std::clamp(propLevel, 0.f, 9.f));
    return flashesToLearn > 0 && flashesSeen[level] >= flashesToLearn;
}

void Autopilot::Measure() {
    const auto* self = GetComponent<PlayerController>();
    const float dt = engine::Time::deltaTime();
    const auto* prop = target ? target->GetComponent<EnemyDestroyer>() : nullptr;
    // lostTarget holds the last target counted, so a prop that stays captured for many frames adds
    // one, not one a frame.
    if (prop && prop->isAround && prop->destroyer.Get() != self && lostTarget != target.Get()) {
        lostTarget = target.Get();
        ++measured.targetsTakenByOthers;
    }
    if (!self)
        return;
    if (self->isDead) {
        measured.secondsDead += dt;
    } else if (pauseLeft > 0) {
        measured.secondsPaused += dt;
    } else if (detourLeft > 0) {
        measured.secondsDetour += dt;
    } else if (fleeing) {
        measured.secondsFleeing += dt;
    } else if (!prop) {
        measured.secondsWithoutTarget += dt;
    } else if (prop->lvl > static_cast<float>(self->lvl)) {
        measured.secondsTowardTooBig += dt;
        // The scan of a tornado up to level 3 reaches three times its scale around it.
        const float reach = 3 * transform().localScale().y;
        if (glm::distance(Flat(target->transform().position()), Flat(transform().position())) < reach)
            measured.secondsAtTooBig += dt;
    } else {
        measured.secondsTowardTakeable += dt;
    }
}

// Compares with the true level, without levelsMisjudged, and runs before the flee test, so choices
// that end in fleeing are counted too.
void Autopilot::MeasureChoice() {
    ++measured.choices;
    const auto* self = GetComponent<PlayerController>();
    if (!self)
        return;
    const engine::Vec2 here = Flat(transform().position());
    float nearest = std::numeric_limits<float>::max();
    for (const auto& entry : Singleton<GameManager>::Instance().allObjectOnScene) {
        const auto* prop = entry ? entry->GetComponent<EnemyDestroyer>() : nullptr;
        if (prop && !prop->isAround && prop->lvl <= static_cast<float>(self->lvl))
            nearest = std::min(nearest, glm::distance(Flat(entry->transform().position()), here));
    }
    // Choices with nothing takeable are left out of both the sum and its count, so dividing the
    // two gives the average distance.
    if (nearest < std::numeric_limits<float>::max()) {
        measured.nearestTakeableSum += nearest;
        ++measured.nearestTakeableChoices;
    }
}

void Autopilot::Press() {
    engine::Input::InjectMouseMove(pressPoint);
    engine::Input::InjectMouseButton(0, true, pressPoint);
    pressed = true;
}

void Autopilot::Drag(engine::Vec2 towards) {
    // Measured from the press point, not from the last drag, so the offset does not build up:
    // heading {0, 1} with dragPixels 70 holds the finger 70 pixels away.
    engine::Input::InjectMouseMove(pressPoint + towards * dragPixels);
}

void Autopilot::Release() {
    // Update calls this on each paused frame, but the button may go up only once per press.
    if (!pressed)
        return;
    engine::Input::InjectMouseButton(0, false, pressPoint);
    pressed = false;
}
