// Arena construction for the match tests.
#include "support/ArenaFixture.h"

#include "control/CameraController.h"
#include "control/EnemyTornadoController.h"
#include "control/JoysticController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/sdk/LocalLeaderboardBackend.h"
#include "hud/LoseCircle.h"
#include "hud/UIManager.h"
#include "match/ArenaLayers.h"
#include "match/EnemyDestroyer.h"
#include "match/GameManager.h"
#include "scenes/ArenaHud.h"
#include "scenes/TornadoFactory.h"
#include "services/SaveManager.h"

#include <cassert>
#include <memory>

namespace testing_support {
namespace {

using engine::GameObject;
using engine::Vec3;

// Builds a match arena as a scene and drives it frame by frame. Load registers Build as the
// scene's builder and loads it at once; Reload runs the same builder again through a normal scene
// load. Each then calls RestorePositions, since the match start moves the tornadoes to a spawn
// point. Build links the objects to each other and refills the references behind the accessors, so
// a reference obtained before Reload must be fetched again.
constexpr float kGroundSize = 400;  // world units; wide enough for every layout the tests use
// A box of this size reaches 0.01 from its centre along each axis, so a probe 5 units away along
// an axis is touched by a sphere of radius 4.99 or more.
constexpr float kProbeSize = 0.02f;
const char* const kSceneName = "Arena";

// Gives null both when the child is missing and when it carries no particle system.
engine::ParticleSystem* EffectOn(engine::Transform& tornado, const char* child) {
    engine::Transform* found = tornado.Find(child);
    return found ? found->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

}  // namespace

ArenaFixture::ArenaFixture(ArenaOptions options, float fixedDeltaTime, std::uint64_t seed)
    : settings(std::move(options)), app(fixedDeltaTime, seed) {}

ArenaFixture::~ArenaFixture() = default;

void ArenaFixture::Load(std::function<void(ArenaFixture&)> more) {
    // Kept as a member because the builder reads it on every load, so Reload adds the same bots
    // and props again.
    extra = std::move(more);
    app.Scenes().RegisterScene(kSceneName, [this](engine::Scene&) { Build(extra); });
    app.Scenes().LoadSceneNow(kSceneName);
    RestorePositions();
}

void ArenaFixture::Reload() {
    app.Scenes().LoadScene(kSceneName);
    app.Step();  // the load takes effect at the end of this frame
    // Must follow the step: before it, the placements still name the previous scene's tornadoes.
    RestorePositions();
}

void ArenaFixture::Step(int frames) {
    app.Step(frames);
}

// The condition is first checked after one frame, even if it already holds. A result equal to
// `limit` is ambiguous: with a limit of 10, success on frame 10 and no success at all both return
// 10, so callers that care must check the condition again.
int ArenaFixture::StepUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        app.Step();
        if (done())
            return frame;
    }
    return limit;
}

void ArenaFixture::Build(const std::function<void(ArenaFixture&)>& more) {
    // Build runs again on each load. Without these resets a reload would keep old placements and
    // count the tornadoes twice, giving the HUD 6 instead of 3.
    placements.clear();
    tornadoesBuilt = 0;
    playerTornado.Reset();
    cameraFollow.Reset();

    // Comes first so that the key prefix is set before any other arena object exists.
    auto& saves = GameObject::Create("SaveManager").AddComponent<SaveManager>();
    saves.nameProject = settings.projectKey;
    saves.isBanSave = settings.banSave;

    auto& ground = GameObject::Create("Ground");
    ground.layer = arena::kGroundLayer;
    // Centred at -0.5 and 1 high, the box spans -1 to 0, which puts the walking surface at height
    // 0.
    ground.AddComponent<engine::BoxCollider>(Vec3(0, -0.5f, 0), Vec3(kGroundSize, 1, kGroundSize));

    auto& managerObject = GameObject::Create("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    gameManager = &manager;
    manager.maxLvl = settings.maxLvl;
    manager.sizeLevelsOffset = settings.sizeLevelsOffset;
    manager.scoreMultiplyCoef = settings.scoreMultiplyCoef;
    manager.timerMinuts = settings.timerMinuts;
    manager.timerSeconds = settings.timerSeconds;
    dl.Reset();
    if (settings.leaderboard) {
        auto& client = managerObject.AddComponent<engine::LeaderboardClient>();
        // The file lies in the fixture's temporary directory, so the path is the same after a
        // reload.
        client.SetBackend(std::make_unique<engine::LocalLeaderboardBackend>(LeaderboardFile()));
        manager.dl = &client;
        dl = &client;
    }
    // noSpawnPoints wins over a filled spawnPoints list; an empty list alone still gives one point
    // at the player's position.
    if (!settings.noSpawnPoints) {
        const std::vector<Vec3> points =
            settings.spawnPoints.empty() ? std::vector<Vec3>{settings.playerPosition} : settings.spawnPoints;
        for (size_t i = 0; i < points.size(); ++i) {
            auto& point = GameObject::Create("SpawnPoint " + std::to_string(i + 1));
            point.transform().position(points[i]);
            manager.spawnPoints.emplace_back(&point.transform());
        }
    }

    // Without a player the manager's player links and its three effects are left as they were
    // created.
    if (settings.player) {
        PlayerController& player = scenes::CreatePlayerTornado(settings.playerPosition);
        playerTornado = &player;
        manager.playerController = &player;
        manager.player = &player.transform();
        manager.outsideTornado = EffectOn(player.transform(), "TornadoBorders 1");
        manager.insideTornado = player.GetComponent<engine::ParticleSystem>();
        manager.groundTornado = EffectOn(player.transform(), "Ground");
        placements.emplace_back(&player, settings.playerPosition);
        ++tornadoesBuilt;
    }

    // Runs before the HUD is made because AddBot raises tornadoesBuilt: a player and two bots give
    // the HUD 3. A bot added after loading is not in that count.
    if (more)
        more(*this);

    if (settings.camera) {
        auto& camera = GameObject::Create("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
        if (settings.cameraController) {
            auto& follow = camera.AddComponent<CameraController>();
            cameraFollow = &follow;
            if (playerTornado) {
                follow.target = &playerTornado->transform();
                camera.transform().position(playerTornado->transform().position() + follow.offset);
            }
        }
    }

    const scenes::ArenaHud hud = scenes::CreateArenaHud(tornadoesBuilt);
    if (playerTornado) {
        // Both times come from the player's deathTimer, read after `more`, so a test that changes
        // it there changes the HUD too.
        hud.loseCircle->adsTime = playerTornado->deathTimer;
        hud.loseCircle->timeToAdsRestart = playerTornado->deathTimer;
    }
    hudManager = hud.manager;
    hudJoystick = hud.joystick;
}

void ArenaFixture::RestorePositions() {
    if (settings.keepSpawnPlacement)
        return;
    for (const auto& [tornado, position] : placements)
        if (tornado)
            tornado->transform().position(position);
}

EnemyTornadoController& ArenaFixture::AddBot(const std::string& name, Vec3 position, std::int32_t lvl) {
    EnemyTornadoController& bot = scenes::CreateBotTornado(name, position);
    bot.lvl = lvl;
    bot.timeToRessurect = 1000;  // a swallowed bot stays away for the whole test
    placements.emplace_back(&bot, position);
    ++tornadoesBuilt;
    return bot;
}

// The object stays inactive while it is put together, so EnemyDestroyer wakes with its colliders
// and level already in place. Props are not recorded in the placements, so RestorePositions leaves
// them alone.
EnemyDestroyer& ArenaFixture::AddProp(float lvl, Vec3 position, PropColliders colliders, Vec3 boxCentre, Vec3 boxSize) {
    auto& prop = GameObject::Create("Prop");
    prop.SetActive(false);  // wakes below, once its level is set
    prop.transform().position(position);
    if (colliders == PropColliders::Box || colliders == PropColliders::BoxAndMesh)
        prop.AddComponent<engine::BoxCollider>(boxCentre, boxSize);
    if (colliders == PropColliders::Mesh || colliders == PropColliders::BoxAndMesh)
        prop.AddComponent<engine::MeshCollider>().SetMeshBounds(boxCentre, boxSize);
    auto& destroyer = prop.AddComponent<EnemyDestroyer>();
    destroyer.lvl = lvl;
    prop.SetActive(true);
    return destroyer;
}

EnemyDestroyer& ArenaFixture::AddProbe(Vec3 position, float lvl) {
    return AddProp(lvl, position, PropColliders::BoxAndMesh, Vec3{0}, Vec3{kProbeSize});
}

// Writes to prefix plus name, so "GameCount" becomes "ArenaGameCount" by default. It bypasses
// SaveManager, hence works before Load and with banSave on.
void ArenaFixture::StoreInt(const std::string& name, int value) {
    engine::SettingsStore::Shared().SetInt(settings.projectKey + name, value);
}

void ArenaFixture::StoreFloat(const std::string& name, float value) {
    engine::SettingsStore::Shared().SetFloat(settings.projectKey + name, value);
}

void ArenaFixture::StoreText(const std::string& name, const std::string& value) {
    engine::SettingsStore::Shared().SetString(settings.projectKey + name, value);
}

int ArenaFixture::StoredInt(const std::string& name, int defaultValue) const {
    return engine::SettingsStore::Shared().GetInt(settings.projectKey + name, defaultValue);
}

bool ArenaFixture::IsStored(const std::string& name) const {
    return engine::SettingsStore::Shared().HasKey(settings.projectKey + name);
}

GameManager& ArenaFixture::manager() const {
    assert(gameManager && "the arena has no live GameManager");
    return *gameManager;
}

UIManager& ArenaFixture::ui() const {
    assert(hudManager && "the arena has no HUD");
    return *hudManager;
}

PlayerController& ArenaFixture::player() const {
    assert(playerTornado && "the arena has no player's tornado");
    return *playerTornado;
}

PlayerMove& ArenaFixture::playerMove() const {
    PlayerMove* move = player().GetComponent<PlayerMove>();
    assert(move && "the player's tornado has no PlayerMove");
    return *move;
}

JoysticController& ArenaFixture::joystick() const {
    assert(hudJoystick && "the arena has no joystick");
    return *hudJoystick;
}

}  // namespace testing_support
