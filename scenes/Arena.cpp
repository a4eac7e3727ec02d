// Scene objects of an arena from its plan, and the match set-up every arena shares.
#include "scenes/Arena.h"
#include "scenes/PropMeshes.h"

#include "control/CameraController.h"
#include "control/CameraHaze.h"
#include "control/EnemyTornadoController.h"
#include "control/OccluderFade.h"
#include "control/PlayerController.h"
#include "control/SelectedGO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/LeaderboardClient.h"
#include "hud/LoseCircle.h"
#include "match/ArenaLayers.h"
#include "match/GameManager.h"
#include "scenes/AdPanels.h"
#include "scenes/ArenaHud.h"
#include "scenes/ArenaNavigation.h"
#include "scenes/SaveSettings.h"
#include "scenes/TornadoFactory.h"
#include "scenes/TornadoTags.h"
#include "services/SceneSound.h"

#include <string>

namespace scenes {
namespace {

using engine::Vec3;
using engine::Vec4;

// Turns an ArenaPlan into a scene: ground, walls, scenery and props first, then the match manager,
// the player and the bots, then the camera, the HUD and the ad service, and last the navigation
// bake. The order follows what each step needs. The manager is filled with the player's parts, the
// camera takes the player's transform, and the tags take the finished HUD. A plan without spawn
// points builds nothing, because the first point is where the player starts.
const Vec3 kCameraOffset{0, 21, -16};  // above and behind; grows with the player's tornado

// Lays a plane level at height lift; centre.y is ignored, so callers choose the height. The
// two-dimensional size maps to x and z, and the y scale stays 1, which the ground's collider
// relies on.
engine::GameObject& Flat(const std::string& name, Vec3 centre, engine::Vec2 size, Vec4 colour, float lift) {
    auto& flat = engine::GameObject::Create(name);
    flat.transform().position({centre.x, lift, centre.z});
    flat.transform().localScale({size.x, 1, size.y});
    auto& renderer = flat.AddComponent<engine::MeshRenderer>(PropMeshes::Get(PropMesh::Plane), colour);
    renderer.castShadows = false;
    return flat;
}

void BuildGround(const ArenaPlan& plan) {
    for (const GroundPiece& piece : plan.ground) {
        // The piece's own height is passed as the lift, so ground keeps its planned y.
        auto& ground = Flat("Terrain", piece.center, piece.size, piece.colour, piece.center.y);
        ground.layer = arena::kGroundLayer;
        // The box hangs below the surface: with its centre at -0.5 and a height of 1, it spans -1
        // to 0 and its top is flush with the visible plane. The object's scale stretches it
        // sideways, so a 40 by 60 piece gets a 40 by 60 box.
        ground.AddComponent<engine::BoxCollider>(Vec3(0, -0.5f, 0), Vec3(1, 1, 1));
    }
}

void BuildWalls(const ArenaPlan& plan) {
    for (const WallPiece& wall : plan.walls) {
        auto& object = engine::GameObject::Create("Wall");
        object.layer = arena::kWallLayer;
        object.transform().position(wall.center);
        object.transform().localScale(wall.size);
        // An invisible wall skips the mesh alone; the collider below is added either way, so it
        // still blocks.
        if (wall.visible)
            object.AddComponent<engine::MeshRenderer>(PropMeshes::Get(PropMesh::Box), wall.colour).castShadows = false;
        // The box is raised by half its height, so wall.center marks the foot of the wall: at y 0
        // with a height of 6 it spans 0 to 6.
        object.AddComponent<engine::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    }
}

void BuildScenery(const ArenaPlan& plan) {
    for (const FlatPiece& flat : plan.flats)
        Flat(flat.name, flat.center, flat.size, flat.colour, flat.lift);
    // Decor gets a mesh but no collider or layer of its own, so it is there to be seen and not to
    // be hit.
    for (const DecorPiece& piece : plan.decor) {
        auto& object = engine::GameObject::Create(piece.name);
        object.transform().position(piece.position);
        object.transform().rotation(engine::AngleAxis(piece.yawDegrees, engine::kUp));
        object.transform().localScale(piece.scale);
        object.AddComponent<engine::MeshRenderer>(PropMeshes::Get(piece.mesh), piece.colour).castShadows = false;
    }
}

// Keeps the plan's order, with names counting from 1: entry 0 is "SpawnPoint 1". The Refs point at
// transforms that belong to the created objects.
std::vector<engine::Ref<engine::Transform>> BuildSpawnPoints(const ArenaPlan& plan) {
    std::vector<engine::Ref<engine::Transform>> points;
    for (size_t i = 0; i < plan.spawnPoints.size(); ++i) {
        auto& point = engine::GameObject::Create("SpawnPoint " + std::to_string(i + 1));
        point.transform().position(plan.spawnPoints[i]);
        point.AddComponent<SelectedGO>().radius = 1.5f;  // seen only in the debug overlay
        points.emplace_back(&point.transform());
    }
    return points;
}

GameManager& BuildGameManager(const ArenaPlan& plan, const ArenaOptions& options) {
    auto& managerObject = engine::GameObject::Create("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.dl = &managerObject.AddComponent<engine::LeaderboardClient>();
    manager.maxLvl = 8;
    manager.sizeLevelsOffset = {1.2f, 1.25f, 1.25f, 1.3f, 1.3f, 1.35f, 1.4f};
    manager.scoreMultiplyCoef = 2;
    manager.timerMinuts = options.timerMinuts;
    manager.timerSeconds = options.timerSeconds;
    manager.spawnPoints = BuildSpawnPoints(plan);
    return manager;
}

CameraController& BuildCamera(engine::Transform& target) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>().fieldOfView = 60;
    // Placed and aimed at once, so the view is right before the follow component first moves it.
    // For a target at the origin the camera stands at (0, 21, -16) and looks at (0, 1, 0).
    camera.transform().position(target.position() + kCameraOffset);
    camera.transform().LookAt(target.position() + Vec3(0, 1, 0));
    auto& follow = camera.AddComponent<CameraController>();
    follow.target = &target;
    follow.offset = kCameraOffset;
    camera.AddComponent<CameraHaze>().target = &target;
    auto& fade = camera.AddComponent<OccluderFade>();
    fade.target = &target;
    // Starts one above the base and stops short of the tornado layer, so tornadoes are not added
    // to the mask. It relies on the prop layers filling the range between the two constants.
    for (int layer = arena::kPropLayerBase + 1; layer < arena::kTornadoLayer; ++layer)  // props of every level
        fade.occluders = fade.occluders.With(layer);
    return follow;
}

}  // namespace

void BuildArena(const ArenaPlan& plan, const ArenaOptions& options) {
    // Checked before any object is created; front() below would be undefined on an empty list.
    if (plan.spawnPoints.empty()) {
        engine::Log::Error("BuildArena: the plan has no spawn point; the arena stays empty");
        return;
    }
    CreateSaveManager();
    engine::GameObject::Create("SceneSound").AddComponent<SceneSound>().music = GameSound::MusicMatch;

    BuildGround(plan);
    BuildWalls(plan);
    BuildScenery(plan);
    for (const PropPlacement& placement : plan.props)
        CreateProp(placement.kind, placement.position, placement.yawDegrees, placement.tint);

    GameManager& manager = BuildGameManager(plan, options);
    const Vec3 start = plan.spawnPoints.front();
    PlayerController& player = CreatePlayerTornado(start);
    manager.playerController = &player;
    manager.player = &player.transform();
    // Both Find results are used without a check, so CreatePlayerTornado must supply children
    // named exactly "TornadoBorders 1" and "Ground". Renaming them there means renaming them here.
    manager.outsideTornado =
        player.transform().Find("TornadoBorders 1")->gameObject().GetComponent<engine::ParticleSystem>();
    manager.insideTornado = player.GetComponent<engine::ParticleSystem>();
    manager.groundTornado = player.transform().Find("Ground")->gameObject().GetComponent<engine::ParticleSystem>();
    for (int i = 0; i < options.bots; ++i) {
        auto& bot = CreateBotTornado("Bot " + std::to_string(i + 1), start);
        bot.timeToRessurect = options.botReturnSeconds;
        bot.detectDistance = options.botDetectDistance;
        // The speed lives on the navigation agent, not the controller, and is skipped for a bot
        // without one.
        if (auto* agent = bot.GetComponent<engine::NavMeshAgent>())
            agent->speed = options.botSpeed;
    }

    player.cam = nullptr;  // the main camera
    BuildCamera(player.transform());
    // One more than the bots, to count the player: 7 bots make 8.
    const ArenaHud hud = CreateArenaHud(options.bots + 1);
    // Both times come from the player's deathTimer, so the circle and the player work with the
    // same length.
    hud.loseCircle->adsTime = player.deathTimer;
    hud.loseCircle->timeToAdsRestart = player.deathTimer;
    CreateTornadoTags(hud);
    CreateAdService();
    BakeArenaNavigation(plan);
}

}  // namespace scenes
