// The smallest arena that shows a match behaviour: ground, the "GameManager" object with its
// leaderboard client, the arena HUD (timer, score, swallow count, death and results panels, the
// joystick), an optional player's tornado with a following camera, and whatever bots and props
// a test adds. Every arena runs on its own temporary settings store and leaderboard file.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class LeaderboardClient;
class Transform;
}  // namespace engine

class CameraController;
class EnemyDestroyer;
class EnemyTornadoController;
class GameManager;
class JoysticController;
class PlayerController;
class PlayerMove;
class Stats;
class UIManager;

namespace testing_support {

struct ArenaOptions {
    std::int32_t maxLvl = 8;
    std::vector<float> sizeLevelsOffset{1.2f, 1.25f, 1.25f, 1.3f, 1.3f, 1.35f, 1.4f};
    float scoreMultiplyCoef = 8;
    float timerMinuts = 30;  // long enough that no test ends the match by accident
    float timerSeconds = 0;
    bool player = true;                     // the player's tornado, linked as playerController
    engine::Vec3 playerPosition{0};         // also where the single default spawn point stands
    bool leaderboard = true;                // the manager's dl
    bool camera = true;                     // a main camera following the player
    bool cameraController = true;           // ... with a CameraController on it
    std::vector<engine::Vec3> spawnPoints;  // empty: one at playerPosition
    bool noSpawnPoints = false;             // leave the manager's list empty
    // The match start puts every tornado on one spawn point; by default the fixture puts the
    // tornadoes it built back where they were built, so that tests can lay out distances.
    bool keepSpawnPlacement = false;
    std::string projectKey = "Arena";  // the SaveManager's key prefix
    bool banSave = false;              // the SaveManager's isBanSave
};

// Collider set-ups of a raw prop object, before its EnemyDestroyer wakes.
enum class PropColliders { None, Box, Mesh, BoxAndMesh };

class ArenaFixture {
public:
    explicit ArenaFixture(ArenaOptions options = {}, float fixedDeltaTime = 0.02f, std::uint64_t seed = 1);
    explicit ArenaFixture(std::int32_t maxLvl) : ArenaFixture(WithMaxLvl(maxLvl)) {}
    ~ArenaFixture();
    ArenaFixture(const ArenaFixture&) = delete;
    ArenaFixture& operator=(const ArenaFixture&) = delete;

    // Builds and loads the arena. `more` runs inside the scene builder after the manager, the
    // spawn points and the player's tornado exist and before the camera and the HUD are made,
    // so the objects it adds wake and start with the scene.
    void Load(std::function<void(ArenaFixture&)> more = {});
    // Loads the same arena again, as the next match of the same run.
    void Reload();
    void Step(int frames = 1);
    // Steps until `done` holds (checked after each frame) or `limit` frames have passed;
    // returns the number of frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit);

    // Building blocks, inside `more` or at run time (then they wake at once).
    EnemyTornadoController& AddBot(const std::string& name, engine::Vec3 position, std::int32_t lvl = 1);
    // A raw prop: an object with the given colliders (a box and a mesh's bounds both at
    // `boxCentre`, of `boxSize`), then its EnemyDestroyer with `lvl`, woken after the level is set.
    EnemyDestroyer& AddProp(float lvl, engine::Vec3 position = engine::Vec3{0},
                            PropColliders colliders = PropColliders::None, engine::Vec3 boxCentre = engine::Vec3{0},
                            engine::Vec3 boxSize = engine::Vec3{1});
    // A prop of (nearly) no size: finds out whether one point lies in a scan sphere.
    EnemyDestroyer& AddProbe(engine::Vec3 position, float lvl = 0.5f);

    // Stored values under the arena's key prefix, read and written in the settings store
    // directly (also before the arena is loaded).
    void StoreInt(const std::string& name, int value);
    void StoreFloat(const std::string& name, float value);
    void StoreText(const std::string& name, const std::string& value);
    int StoredInt(const std::string& name, int defaultValue) const;
    bool IsStored(const std::string& name) const;

    GameManager& manager() const;
    UIManager& ui() const;
    PlayerController& player() const;  // asserts there is one
    PlayerMove& playerMove() const;
    CameraController* cameraController() const { return cameraFollow.Get(); }
    JoysticController& joystick() const;
    engine::LeaderboardClient* leaderboard() const { return dl.Get(); }
    const ArenaOptions& options() const { return settings; }
    std::filesystem::path LeaderboardFile() const { return store.Directory() / "leaderboard.db"; }

    EngineFixture& engine() { return app; }

private:
    static ArenaOptions WithMaxLvl(std::int32_t maxLvl) {
        ArenaOptions options;
        options.maxLvl = maxLvl;
        return options;
    }
    void Build(const std::function<void(ArenaFixture&)>& more);
    void RestorePositions();

    ArenaOptions settings;
    StoreFixture store;  // before the application: the store outlives every scene
    EngineFixture app;
    std::function<void(ArenaFixture&)> extra;
    int tornadoesBuilt = 0;
    std::vector<std::pair<engine::Ref<Stats>, engine::Vec3>> placements;
    engine::Ref<GameManager> gameManager;
    engine::Ref<UIManager> hudManager;
    engine::Ref<PlayerController> playerTornado;
    engine::Ref<CameraController> cameraFollow;
    engine::Ref<JoysticController> hudJoystick;
    engine::Ref<engine::LeaderboardClient> dl;
};

}  // namespace testing_support
