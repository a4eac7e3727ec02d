// Plays the player's tornado in headless matches and tests. It only touches the joystick: it
// presses the pointer on the joystick area and drags it like a finger would, toward smaller bots
// and props the tornado can take, and away from bigger tornadoes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>

class Autopilot : public engine::Component {
public:
    // Where the pilot's match went, for the fairness measurement: seconds spent in each state of
    // its choice, targets other tornadoes took first, how far the nearest prop it could really
    // take was when it chose.
    struct Figures {
        float secondsDead = 0;
        float secondsPaused = 0;
        float secondsFleeing = 0;
        float secondsDetour = 0;
        float secondsTowardTooBig = 0;  // heading for a prop above its level
        float secondsAtTooBig = 0;      // ... and already within touching distance of it
        float secondsTowardTakeable = 0;
        float secondsWithoutTarget = 0;
        int targetsTakenByOthers = 0;  // its target prop captured by another tornado first
        int choices = 0;
        float nearestTakeableSum = 0;  // world units, summed over choices that had one
        int nearestTakeableChoices = 0;
    };
    const Figures& figures() const { return measured; }

    float retargetSeconds = 0.4f;  // how often the target is chosen anew
    float dangerDistance = 14;     // world units; bigger tornadoes closer than this are fled
    float huntDistance = 12;       // world units; smaller bots closer than this are chased
    float dragPixels = 70;         // how far the finger moves from the press point
    float wanderDegrees = 0;       // a random turn of up to this much, either way, on each choice
    float noticeChance = 1;        // at each choice, the chance that bigger tornadoes close by are seen
    float pauseChance = 0;         // at each choice, the chance that the finger lets go for a moment
    float pauseSeconds = 1.5f;
    float levelsMisjudged = 0;  // props up to this many levels above its own look takeable to it
    // Seeing this many "too big" flashes (TooBigPropCue) on props of one level it was heading
    // for teaches it that props of that level are too big; 0: it never learns.
    int flashesToLearn = 0;

    // Plays as a person new to the game does: reacts slowly, wanders off its line, sees a bigger
    // tornado only when it is near and not always, and never hunts bots.
    void PlayLikeABeginner();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 ChooseDirection();
    void Measure();
    void MeasureChoice();
    engine::GameObject* NearestTakeableProp() const;
    engine::GameObject* NearestSmallerBot() const;
    bool FleeDirection(engine::Vec2& away) const;
    void CheckStuck();
    void WatchTooBigCue();
    bool KnownTooBig(float propLevel) const;
    void Press();
    void Drag(engine::Vec2 direction);
    void Release();

    engine::Ref<engine::GameObject> target;
    engine::Vec2 direction{0, 1};
    engine::Vec2 pressPoint{0};
    float untilRetarget = 0;
    float untilStuckCheck = 0;
    float detourLeft = 0;
    float pauseLeft = 0;
    engine::Vec3 lastCheckedPosition{0};
    bool pressed = false;
    bool fleeing = false;
    const engine::GameObject* lostTarget = nullptr;  // counted once as taken by another
    Figures measured;
    std::array<int, 10> flashesSeen{};  // by prop level
    const engine::GameObject* cueTarget = nullptr;
    int cueTargetFlashes = 0;  // flashes of that target already counted
};
