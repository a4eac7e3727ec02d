// The City arena, built in code.
#include "scenes/City.h"

#include "control/CameraController.h"
#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/LeaderboardClient.h"
#include "match/ArenaLayers.h"
#include "match/GameManager.h"
#include "scenes/ArenaHud.h"
#include "scenes/ArenaNavigation.h"
#include "scenes/CityLayout.h"
#include "scenes/TornadoFactory.h"
#include "services/SaveManager.h"

#include <string>

namespace scenes {
namespace {

using engine::Vec3;
using engine::Vec4;

constexpr float kWallHeight = 5;
constexpr float kWallThickness = 2;
constexpr float kBotReturnSeconds = 4;
const Vec3 kCameraOffset{0, 21, -16};  // above and behind; grows with the player's tornado

engine::GameObject& Flat(const std::string& name, Vec3 centre, engine::Vec2 size, Vec4 colour, float lift) {
    auto& flat = engine::GameObject::Create(name);
    flat.transform().position({centre.x, lift, centre.z});
    flat.transform().localScale({size.x, 1, size.y});
    auto& renderer = flat.AddComponent<engine::MeshRenderer>(engine::MeshKind::Plane, colour);
    renderer.castShadows = false;
    return flat;
}

void BuildGround() {
    const float span = 2 * CityLayout::kHalfSize + 2 * kWallThickness;
    auto& ground = Flat("Terrain", {0, 0, 0}, {span, span}, {0.55f, 0.6f, 0.5f, 1}, 0);
    ground.layer = arena::kGroundLayer;
    ground.AddComponent<engine::BoxCollider>(Vec3(0, -0.5f, 0), Vec3(1, 1, 1));
}

void BuildWalls() {
    const float half = CityLayout::kHalfSize + kWallThickness / 2;
    const float length = 2 * CityLayout::kHalfSize + 2 * kWallThickness;
    const struct {
        Vec3 centre;
        Vec3 size;
    } walls[] = {
        {{0, 0, half}, {length, kWallHeight, kWallThickness}},
        {{0, 0, -half}, {length, kWallHeight, kWallThickness}},
        {{half, 0, 0}, {kWallThickness, kWallHeight, length}},
        {{-half, 0, 0}, {kWallThickness, kWallHeight, length}},
    };
    for (const auto& wall : walls) {
        auto& object = engine::GameObject::Create("Wall");
        object.layer = arena::kWallLayer;
        object.transform().position(wall.centre);
        object.transform().localScale(wall.size);
        object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, Vec4(0.62f, 0.58f, 0.54f, 1)).castShadows =
            false;
        object.AddComponent<engine::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    }
}

void BuildStreets(const CityLayout& city) {
    for (const RoadStrip& road : city.roads)
        Flat("Road", road.center, road.size, {0.28f, 0.29f, 0.31f, 1}, 0.01f);
    for (const Vec3& park : city.parks)
        Flat("Park", park,
             {CityLayout::kBlockPitch - CityLayout::kRoadWidth, CityLayout::kBlockPitch - CityLayout::kRoadWidth},
             {0.38f, 0.62f, 0.3f, 1}, 0.02f);
}

std::vector<engine::Ref<engine::Transform>> BuildSpawnPoints(const CityLayout& city) {
    std::vector<engine::Ref<engine::Transform>> points;
    for (size_t i = 0; i < city.spawnPoints.size(); ++i) {
        auto& point = engine::GameObject::Create("SpawnPoint " + std::to_string(i + 1));
        point.transform().position(city.spawnPoints[i]);
        points.emplace_back(&point.transform());
    }
    return points;
}

CameraController& BuildCamera(engine::Transform& target) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>().fieldOfView = 60;
    camera.transform().position(target.position() + kCameraOffset);
    camera.transform().LookAt(target.position() + Vec3(0, 1, 0));
    auto& follow = camera.AddComponent<CameraController>();
    follow.target = &target;
    follow.offset = kCameraOffset;
    return follow;
}

}  // namespace

void BuildCity(engine::Scene&, const CityOptions& options) {
    auto& saves = engine::GameObject::Create("SaveManager").AddComponent<SaveManager>();
    saves.nameProject = "Whirlwind";

    const CityLayout city = CityLayout::Generate(options.extraProps);
    BuildGround();
    BuildWalls();
    BuildStreets(city);
    for (const PropPlacement& placement : city.props)
        CreateProp(placement.kind, placement.position, placement.yawDegrees);

    auto& managerObject = engine::GameObject::Create("GameManager");
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.dl = &managerObject.AddComponent<engine::LeaderboardClient>();
    manager.maxLvl = 8;
    manager.sizeLevelsOffset = {1.2f, 1.25f, 1.25f, 1.3f, 1.3f, 1.35f, 1.4f};
    manager.scoreMultiplyCoef = 2;
    manager.timerMinuts = 2;
    manager.timerSeconds = 0;
    manager.spawnPoints = BuildSpawnPoints(city);

    PlayerController& player = CreatePlayerTornado(city.spawnPoints.front());
    manager.playerController = &player;
    manager.player = &player.transform();
    manager.outsideTornado =
        player.transform().Find("TornadoBorders 1")->gameObject().GetComponent<engine::ParticleSystem>();
    manager.insideTornado = player.GetComponent<engine::ParticleSystem>();
    manager.groundTornado = player.transform().Find("Ground")->gameObject().GetComponent<engine::ParticleSystem>();
    for (int i = 0; i < options.bots; ++i) {
        auto& bot = CreateBotTornado("Bot " + std::to_string(i + 1), city.spawnPoints.front());
        bot.timeToRessurect = kBotReturnSeconds;
    }

    player.cam = nullptr;  // the main camera
    BuildCamera(player.transform());
    CreateArenaHud(options.bots + 1);
    BakeArenaNavigation(city);
}

}  // namespace scenes
