// A rival tornado: a shared tornado record that can be swallowed and comes back after
// timeToRessurect seconds.
#pragma once

#include "engine/core/GameObject.h"
#include "match/Stats.h"

class EnemyTornadoController : public Stats {
public:
    float timeToRessurect = 0;                    // seconds a swallowed bot stays away
    float resurrectTimer = 0;                     // seconds left before it comes back
    engine::Ref<engine::GameObject> target;       // the prop it hunts
    float detectDistance = 15;                    // x distance within which it chases a smaller player
    engine::Ref<engine::GameObject> enemyTarget;  // not read
    float range = 10;                             // not read

    virtual void StopTornado();
    void SetTarget(engine::GameObject* newTarget) { target = newTarget; }

protected:
    void Start() override;
    void Update() override;

private:
    void TickResurrect();
    void Resurrect();
};
