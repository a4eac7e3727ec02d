// Tornado construction shared by the arenas and the tests.
#include "scenes/TornadoFactory.h"

#include "control/EnemyTornadoController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "control/ProtectionBlink.h"
#include "control/SolidPropFilter.h"
#include "control/TooBigPropCue.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/TextMesh.h"
#include "match/ArenaLayers.h"
#include "scenes/TornadoLook.h"

#include <string_view>

namespace scenes {
namespace {

constexpr float kTornadoRadius = 0.6f;  // local units; grows with the tornado's scale
constexpr float kTornadoHeight = 3.f;
constexpr float kLabelHeight = 4.2f;

// The bots' agents. A level-1 bot (3 units/s) is well below a level-1 player (5); each level
// adds 1.5 to a bot and 1.2-1.4 to the player, so only a bot two levels above a player is
// faster than it. Tuned for a person new to the game over headless matches in docs/fairness.md.
constexpr float kBotSpeed = 3;                // world units per second at level 1
constexpr float kBotAcceleration = 20;        // world units per second²: turns like the player's tornado
constexpr float kBotStoppingDistance = 0.5f;  // world units; well inside a level-1 scan radius of 3
constexpr float kBotAngularSpeed = 360;       // degrees per second; a tornado has no front to turn

engine::GameObject& CreateTornadoObject(const std::string& name, const char* tag, engine::Vec3 position) {
    auto& tornado = engine::GameObject::Create(name);
    tornado.tag = tag;
    tornado.layer = arena::kTornadoLayer;
    tornado.transform().position(position);
    TornadoLook::Build(tornado, std::string_view(tag) == "Player" ? TornadoStripes::White : TornadoStripes::Dark);
    engine::GameObject::Create("ChildProps", &tornado.transform());
    return tornado;
}

engine::TextMesh& CreateNameLabel(engine::GameObject& tornado) {
    auto& label = engine::GameObject::Create("Name", &tornado.transform());
    label.transform().localPosition({0, kLabelHeight, 0});
    return label.AddComponent<engine::TextMesh>("", engine::Vec4(1), 0.6f);
}

}  // namespace

PlayerController& CreatePlayerTornado(engine::Vec3 position) {
    auto& tornado = CreateTornadoObject("Player", "Player", position);
    auto& mover = tornado.AddComponent<engine::CharacterController>();
    mover.radius(kTornadoRadius);
    mover.height(kTornadoHeight);
    mover.center({0, kTornadoHeight / 2, 0});
    mover.collisionMask = engine::LayerMask::Of({arena::kGroundLayer, arena::kWallLayer});
    tornado.AddComponent<SolidPropFilter>();
    auto& player = tornado.AddComponent<PlayerController>();
    player.playerNameText = &CreateNameLabel(tornado);
    auto& timer = engine::GameObject::Create("DieTimer", &tornado.transform());
    // At the foot of the (hidden) tornado: above it the countdown would stand behind the death
    // panel in the middle of the screen.
    timer.transform().localPosition({0, 0.3f, 0});
    player.dieTextTimer = &timer.AddComponent<engine::TextMesh>("", engine::Vec4(1, 0.3f, 0.3f, 1), 1.2f);
    timer.SetActive(false);
    tornado.AddComponent<PlayerMove>();
    tornado.AddComponent<ProtectionBlink>();
    tornado.AddComponent<TooBigPropCue>();
    return player;
}

engine::GameObject& CreateTornadoPreview(const std::string& name, engine::Vec3 position, engine::Vec4 colour) {
    auto& tornado = engine::GameObject::Create(name);
    tornado.transform().position(position);
    TornadoLook::Build(tornado, TornadoStripes::White, colour);
    return tornado;
}

EnemyTornadoController& CreateBotTornado(const std::string& sceneName, engine::Vec3 position) {
    auto& tornado = CreateTornadoObject(sceneName, "Enemy", position);
    auto& body = tornado.AddComponent<engine::CapsuleCollider>();
    body.radius(kTornadoRadius);
    body.height(kTornadoHeight);
    body.center({0, kTornadoHeight / 2, 0});
    body.isTrigger = true;
    auto& agent = tornado.AddComponent<engine::NavMeshAgent>();
    agent.speed = kBotSpeed;
    agent.acceleration = kBotAcceleration;
    agent.stoppingDistance = kBotStoppingDistance;
    agent.angularSpeed = kBotAngularSpeed;
    auto& bot = tornado.AddComponent<EnemyTornadoController>();
    bot.playerName = sceneName;
    bot.playerNameText = &CreateNameLabel(tornado);
    return bot;
}

}  // namespace scenes
