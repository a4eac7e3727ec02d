// An absorbable prop: its level and score value, and, once a tornado has captured it, the
// circling, pull, rise and shrink that end in its score being credited to that tornado.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Stats;

class EnemyDestroyer : public engine::Component {
public:
    bool isAround = false;         // captured, circling its tornado
    bool isEnterCollider = false;  // within captureDistance of its holder, now rising
    engine::Ref<Stats> destroyer;  // the tornado that captured it
    float dieDistance = 12;        // nothing reads it
    float distanceRange = 5;       // nothing reads it
    float captureDistance = 2.2f;  // world units from the holder where the pull ends
    float scoreAdd = 5;            // replaced on wake from the level table
    float lvl = 1;                 // only a tornado of at least this level captures it

    // Score value of a prop level (truncated toward zero).
    static float ScoreForLevel(float level);

    void DetroyEnemy();  // credits the tornado and removes the prop

protected:
    void Awake() override;

private:
    engine::Routine OrbitLoop();
    void UpdatePull();
    void PullToDestroyer();
    void RiseAndShrink();
};
