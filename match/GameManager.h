// Runs one match in an arena: collects the tornadoes and props, reads the player's profile,
// names the bots, places everyone on a spawn point, counts the time down and, at the end,
// reports to the leaderboard and ranks the tornadoes for the results.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "match/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class LeaderboardClient;
class ParticleSystem;
}  // namespace engine

class PlayerController;
class Stats;

class GameManager : public Singleton<GameManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> allObjectOnScene;  // props still in the arena
    std::vector<engine::Ref<Stats>> playersOnScene;                 // every tornado, ranked at the end
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::LeaderboardClient> dl;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::ParticleSystem> outsideTornado;
    engine::Ref<engine::ParticleSystem> insideTornado;
    engine::Ref<engine::ParticleSystem> groundTornado;
    std::vector<std::string> names = DefaultNames();
    float timerSeconds = 0;  // seconds part of the time left
    float timerMinuts = 0;   // minutes part of the time left
    bool levelComplite = false;
    std::int32_t maxLvl = 0;
    engine::Ref<engine::Transform> player;
    float scoreMultiplyCoef = 8;
    std::vector<float> sizeLevelsOffset;  // growth factor applied when leaving level L is entry L - 1

    // What the match tells whoever shows it (the HUD listens), each at the moment it happens:
    // the player's score or level changed, the player was swallowed or came back, a bot was
    // swallowed, the time left changed, the match ended (the ranking is made), the count of
    // level boosters changed (spent, or given by the R key).
    engine::Event<> scoreChanged;
    engine::Event<> playerSwallowed;
    engine::Event<> playerBack;
    engine::Event<> botSwallowed;
    engine::Event<> timerChanged;
    engine::Event<> matchComplete;
    engine::Event<> boostersChanged;

    static std::vector<std::string> DefaultNames();

    const std::string& PlayerName() const { return playerName; }
    void PlayerName(const std::string& value);
    std::int32_t PlayerLvl() const { return playerLvl; }
    void PlayerLvl(std::int32_t value);
    std::int32_t AddLvlBoost() const { return addLvlBoost; }
    void AddLvlBoost(std::int32_t value);
    std::int32_t GameCount() const { return gameCount; }
    void GameCount(std::int32_t value);

    void SetTableLeader();
    void RemoveFromAllObjects(engine::GameObject* object);
    void DestroyEnemy(Stats& tornado);

    // Start before every tornado's own start has run is wrong: the player's level-up needs its
    // camera link, so the manager starts after the tornadoes.
    int ExecutionOrder() const override { return 100; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void TickTimer();
    void ChooseSpawnPoint();
    void PlaceOnSpawnPoint();
    void RiseLevel();
    engine::Routine AssignBotNames();
    void TintPlayerTornado();

    std::string playerName;
    std::int32_t playerLvl = 0;
    std::int32_t addLvlBoost = 0;
    std::int32_t gameCount = 0;
};
