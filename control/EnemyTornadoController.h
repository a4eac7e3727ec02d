// A rival tornado: picks a colour and a prop to hunt, heads for the player when it is bigger and
// close along x, turns to another prop once its target is caught or too big, and comes back
// timeToRessurect seconds after being swallowed.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "match/Stats.h"

class EnemyTornadoController : public Stats {
public:
    float timeToRessurect = 0;                    // seconds a swallowed bot stays away, >= 0
    float resurrectTimer = 0;                     // seconds left before it comes back
    engine::Ref<engine::GameObject> target;       // the prop it hunts
    float detectDistance = 15;                    // world x units within which it chases a smaller player
    engine::Ref<engine::GameObject> enemyTarget;  // not read
    float range = 10;                             // not read

    virtual void StopTornado();
    void SetTarget(engine::GameObject* newTarget) { target = newTarget; }

protected:
    Kind TornadoKind() const override { return Kind::Bot; }
    void OnSwallowed() override { StopTornado(); }
    void Start() override;
    void Update() override;

private:
    void PickColor();
    void FindPropTarget();
    void ChooseDestination();
    bool ShouldChasePlayer() const;
    void HeadFor(engine::Vec3 destination);
    engine::Routine RetargetLater();
    void TickResurrect();
    void Resurrect();

    bool reportedNoAgent = false;
    bool reportedNoPlayer = false;
};
