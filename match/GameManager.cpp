// The match lifecycle: start, timer, end and ranking.
#include "match/GameManager.h"

#include "control/CameraController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/LeaderboardClient.h"
#include "hud/ComplitePanel.h"
#include "match/EnemyDestroyer.h"
#include "match/Stats.h"
#include "services/ProgressStore.h"
#include "services/SaveManager.h"

#include <algorithm>

namespace {

constexpr float kSecondsPerMinuteShown = 59;  // the seconds wrap to 59, not 60
constexpr int kKeyboardBoosterGift = 20;
constexpr int kRiseLevelStart = 4;
constexpr int kRiseLevelSteps = 4;

}  // namespace

std::vector<std::string> GameManager::DefaultNames() {
    return {"Jeepe",     "Jan",       "Qurmban",   "Mazila",   "Cixiff",    "Erorleea",  "Zit",      "Lentjo",
            "Alidrnand", "Freseseth", "Helma",     "Qicedien", "Fringav",   "Kelennahe", "Etthie",   "Pafitesia",
            "Olylli",    "Leviak",    "Mahevied",  "Querowyn", "Umispalen", "Are",       "Ndallyae", "Seriles",
            "Zisste87",  "Ylon54",    "Tenjous65", "Kitala45", "Gihisa78"};
}

void GameManager::PlayerName(const std::string& value) {
    playerName = value;
    progress::Write("PlayerNamer", value);
}

void GameManager::PlayerLvl(std::int32_t value) {
    playerLvl = value;
    progress::Write("PlayerLvl", value);
}

void GameManager::AddLvlBoost(std::int32_t value) {
    addLvlBoost = value;
    progress::Write("LvlBoost", value);
    boostersChanged.Invoke();
}

void GameManager::GameCount(std::int32_t value) {
    gameCount = value;
    progress::Write("GameCount", value);
}

void GameManager::Awake() {
    playerName = SaveManager::GetKey("PlayerNamer", "Player");
    addLvlBoost = SaveManager::GetKey("LvlBoost", 0);
    playerLvl = SaveManager::GetKey("PlayerLvl", 1);
    if (auto* move = engine::FindObjectOfType<PlayerMove>())
        player = &move->transform();
}

void GameManager::Start() {
    if (!playerController) {
        engine::Log::Error("GameManager has no playerController: the match cannot run");
        engine::Destroy(gameObject());
        return;
    }
    TintPlayerTornado();
    for (engine::GameObject* prop : engine::GameObject::FindGameObjectsWithTag("Prop"))
        allObjectOnScene.emplace_back(prop);
    for (Stats* tornado : engine::FindObjectsOfType<Stats>())
        playersOnScene.emplace_back(tornado);
    gameCount = SaveManager::GetKey("GameCount", 0);
    if (SaveManager::GetKey("RiseLvl", 0) == 1) {
        RiseLevel();
        progress::Write("RiseLvl", 0);
    }
    StartRoutine(AssignBotNames());
    ChooseSpawnPoint();
    PlaceOnSpawnPoint();
}

void GameManager::TintPlayerTornado() {
    Stats::PaintEffects({outsideTornado, insideTornado, groundTornado}, progress::TornadoColour());
}

void GameManager::RiseLevel() {
    playerController->lvl = kRiseLevelStart;
    for (int i = 0; i < kRiseLevelSteps; ++i)
        playerController->UpdateSize();
}

engine::Routine GameManager::AssignBotNames() {
    std::vector<int> used;
    for (size_t i = 0; i < playersOnScene.size(); ++i) {
        // A Ref, not a pointer: the routine may wait frames while the tornado is being named.
        const engine::Ref<Stats> tornado = playersOnScene[i];
        if (!tornado || tornado->GetComponent<PlayerController>())
            continue;
        for (;;) {
            const int k = engine::Random::Range(0, static_cast<int>(names.size()));
            if (names.empty() || std::find(used.begin(), used.end(), k) != used.end()) {
                co_await engine::NextFrame{};
                if (!tornado)
                    break;
                continue;
            }
            used.push_back(k);
            tornado->playerName = names[static_cast<size_t>(k)];
            tornado->SetNameText();
            break;
        }
    }
}

void GameManager::ChooseSpawnPoint() {
    if (spawnPoints.empty()) {
        engine::Log::Error("GameManager has no spawnPoints: the tornadoes stay where they are");
        return;
    }
    spawnPoint = spawnPoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPoints.size())))];
}

void GameManager::PlaceOnSpawnPoint() {
    if (!spawnPoint)
        return;
    for (const auto& tornado : playersOnScene)
        if (tornado)
            tornado->transform().position(spawnPoint->position());
    // The player's camera starts over the player instead of flying in from where the scene put
    // it, so the first frame shows the tornadoes.
    if (CameraController* camera = playerController ? playerController->camController.Get() : nullptr)
        if (camera->target)
            camera->transform().position(camera->target->position() + camera->offset);
}

void GameManager::Update() {
    if (!playerController)
        return;
    if (!levelComplite)
        TickTimer();
    if (engine::Input::GetKeyDown(engine::Key::R))
        AddLvlBoost(AddLvlBoost() + kKeyboardBoosterGift);
}

void GameManager::TickTimer() {
    if (timerMinuts > 0 && timerSeconds <= 0) {
        timerSeconds = kSecondsPerMinuteShown;
        timerMinuts -= 1;
        return;
    }
    if (timerSeconds <= 0 && timerMinuts <= 0 && dl) {
        // The board ranks by what the results rank by, the items absorbed in this match; the
        // stored account level never changes in play and would rank nobody.
        dl->AddScore(playerController->playerName, playerController->countItems);
        levelComplite = true;
        // Counted in the store itself: another game on the same data folder may have ended a
        // match since this one started, and the count stops at its largest value.
        gameCount = progress::Add("GameCount", 1, 0);
        SetTableLeader();
    }
    if (timerSeconds > 0) {
        timerSeconds -= engine::Time::deltaTime();
        timerChanged.Invoke();
    }
}

void GameManager::SetTableLeader() {
    // The exchange sort the results rely on: equal counts are never swapped with each other
    // directly, which fixes the order of ties.
    for (size_t i = 0; i < playersOnScene.size(); ++i)
        for (size_t j = 0; j < playersOnScene.size(); ++j) {
            Stats* a = playersOnScene[j].Get();
            Stats* b = playersOnScene[i].Get();
            if (a && b && a->countItems < b->countItems)
                std::swap(playersOnScene[i], playersOnScene[j]);
        }
    matchComplete.Invoke();
    if (!ComplitePanel::singleton) {
        engine::Log::Error("there is no results panel to show the ranking");
        return;
    }
    ComplitePanel::singleton->SetLeader();
}

void GameManager::RemoveFromAllObjects(engine::GameObject* object) {
    if (!object)
        return;
    std::erase_if(allObjectOnScene, [object](const engine::Ref<engine::GameObject>& entry) { return entry == object; });
    engine::Destroy(*object);
}

void GameManager::DestroyEnemy(Stats& tornado) {
    engine::Transform* holder = tornado.GetChildPropsTransform();
    if (!holder) {
        engine::Log::Error("DestroyEnemy: '{}' has no \"ChildProps\"", tornado.gameObject().name);
        return;
    }
    for (int i = 0; i < holder->childCount(); ++i)
        if (auto* prop = holder->GetChild(i)->gameObject().GetComponent<EnemyDestroyer>())
            prop->DetroyEnemy();
    tornado.gameObject().SetActive(false);
}
