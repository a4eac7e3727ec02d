// The record of every tornado in a match (level, score, counts, name, effects) and the growth
// and absorption behaviour all tornadoes share. The player's and the bots' controllers derive
// from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
class TextMesh;
class NavMeshAgent;
}  // namespace engine

class EnemyDestroyer;

class Stats : public engine::Component {
public:
    float speed = 0.5f;                            // scene value; nothing reads it
    float distanceRange = 5;                       // scene value; nothing reads it
    float distanceDie = 0.5f;                      // scene value; nothing reads it
    float playerDieDistance = 1;                   // nothing reads it
    std::int32_t lvl = 1;                          // current level, from 1
    int dieCount = 0;                              // tornadoes this one has swallowed
    engine::Ref<engine::TextMesh> playerNameText;  // the name label above the tornado
    bool isDead = false;                           // true while swallowed
    engine::Ref<engine::NavMeshAgent> agent;       // moves a bot
    std::int32_t countItems = 0;                   // props absorbed; the results rank by it
    std::string playerName;
    float needScore = 30;                       // score needed for the next level
    engine::Ref<engine::Transform> childProps;  // "ChildProps": holds captured props
    engine::Ref<engine::ParticleSystem> bodyEffect;
    engine::Ref<engine::ParticleSystem> borderEffect;  // on "TornadoBorders 1"
    engine::Ref<engine::ParticleSystem> groundEffect;  // on "Ground"

    float Score() const { return score; }
    void Score(float value);  // runs the level-up test

    float getNeedScore() const { return needScore; }
    int GetDieCount() const { return dieCount; }
    engine::Transform* GetChildPropsTransform() const { return childProps.Get(); }

    // A protected tornado cannot be swallowed and swallows none (the player's, just back).
    virtual bool IsProtected() const { return false; }

    void SetNameText();
    virtual void UpdateSize();  // one level-up
    void PlayEffects();
    // Hiding a swallowed tornado: playback positions past its particles' life, then no particles
    // left; stopping them afterwards keeps them from emitting again.
    void EmptyEffects(float borderTime, float bodyTime, float groundTime);
    void StopEffects();
    // A new start colour on each effect, its live particles cleared so that the colour shows at once.
    static void PaintEffects(std::initializer_list<engine::Ref<engine::ParticleSystem>> effects, engine::Vec4 color);
    void ShowNameLabel(bool visible);
    engine::Routine ScanLoop();

protected:
    // What kind of tornado this is, and what its kind does when it is swallowed (the player's
    // countdown, a bot going away), when it grows by `factor` (the player's mover speeds up)
    // and when it touches a prop too big for it: the controllers override these, so that
    // Stats needs to know none of them.
    enum class Kind { Plain, Player, Bot };
    virtual Kind TornadoKind() const { return Kind::Plain; }
    virtual void OnSwallowed() {}
    virtual void OnGrow(float /*factor*/) {}
    // The scan touched a prop above this tornado's level (the player shows it as too big).
    virtual void OnPropTooBig(EnemyDestroyer& /*prop*/) {}

    void Start() override;
    void CheckLevelUp();

private:
    void ScanAround();
    void AbsorbInSphere(engine::Vec3 centre, float radius);
    bool TryCapture(engine::GameObject& hit);
    void TrySwallowPlayer(engine::GameObject& hit);
    void TrySwallowBot(engine::GameObject& hit);
    bool IsSwallowable(engine::GameObject& hit, Stats*& victim) const;
    void ScoreForSwallow();

    float score = 0;
    std::vector<engine::Collider*> hits;  // the scan's overlap results, reused
};
