// The report: every tornado in ranked order with its absorbed props and swallowed tornadoes, how
// often the player was swallowed and came back, the stored match count, frames and seconds played.
#include "app/whirlwind/MatchReport.h"

#include "control/Autopilot.h"
#include "control/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "services/SaveManager.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

// Counts the player's swallows and returns once a frame and turns the finished match into one JSON
// file. Each update watches the player first, then tests whether the level is complete; once it
// is, the report is written and the application quits with 0, or 1 if writing failed. A run that
// stops sooner reaches the same writer through WriteIfPending. The written flag is shared by both
// paths, so the file is produced at most once and watching stops afterwards.
void MatchReport::Update() {
    if (written)
        return;
    // Runs before the completion test so that a swallow or return first seen in the final frame
    // still reaches the report.
    WatchPlayer();
    if (!Singleton<GameManager>::Instance().levelComplite)
        return;
    engine::Application::Get().Quit(Write(true) ? 0 : 1);
}

// Counts changes of isDead between calls, not frames spent dead: alive, dead, dead, alive gives
// one death and one return. A swallow and return that both fall between two calls go unseen.
// Without a player controller nothing changes, and the last known state is kept for the next call.
void MatchReport::WatchPlayer() {
    const PlayerController* player = Singleton<GameManager>::Instance().playerController.Get();
    if (!player)
        return;
    if (player->isDead && !playerWasDead) {
        ++playerDeaths;
        if (firstPlayerDeathSeconds < 0)
            firstPlayerDeathSeconds = engine::Time::time();
        deathSeconds.push_back(engine::Time::time());
    } else if (!player->isDead && playerWasDead) {
        ++playerReturns;
        returnSeconds.push_back(engine::Time::time());
    }
    playerWasDead = player->isDead;
}

// After an earlier write this only repeats its outcome, so the file keeps its completed mark.
bool MatchReport::WriteIfPending() {
    return written ? !failed : Write(false);
}

bool MatchReport::Write(bool completed) {
    // Set before the outcome is known, so a failed write is not tried again.
    written = true;
    nlohmann::json tornadoes = nlohmann::json::array();
    for (const auto& tornado : Singleton<GameManager>::Instance().playersOnScene) {
        if (!tornado)
            continue;
        tornadoes.push_back({{"name", tornado->playerName},
                             {"countItems", tornado->countItems},
                             {"lvl", tornado->lvl},
                             {"dieCount", tornado->GetDieCount()},
                             {"isPlayer", tornado->GetComponent<PlayerController>() != nullptr}});
    }
    const GameManager& manager = Singleton<GameManager>::Instance();
    // Stays JSON null when there is no player, so the key is present in every report; the spawn
    // point and pilot work the same way.
    nlohmann::json player = nullptr;
    if (manager.player) {
        const engine::Vec3 position = manager.player->position();
        player = {{"x", position.x}, {"y", position.y}, {"z", position.z}};
    }
    nlohmann::json spawn = nullptr;
    if (manager.spawnPoint) {
        const engine::Vec3 position = manager.spawnPoint->position();
        spawn = {{"x", position.x}, {"y", position.y}, {"z", position.z}};
    }
    nlohmann::json pilot = nullptr;
    const Autopilot* autopilot =
        manager.playerController ? manager.playerController->GetComponent<Autopilot>() : nullptr;
    if (autopilot) {
        const Autopilot::Figures& f = autopilot->figures();
        // The mean is guarded against division by zero: a sum of 30 over 4 choices gives 7.5, and
        // no choices gives 0.
        pilot = {
            {"secondsDead", f.secondsDead},
            {"secondsPaused", f.secondsPaused},
            {"secondsFleeing", f.secondsFleeing},
            {"secondsDetour", f.secondsDetour},
            {"secondsTowardTooBig", f.secondsTowardTooBig},
            {"secondsAtTooBig", f.secondsAtTooBig},
            {"secondsTowardTakeable", f.secondsTowardTakeable},
            {"secondsWithoutTarget", f.secondsWithoutTarget},
            {"targetsTakenByOthers", f.targetsTakenByOthers},
            {"choices", f.choices},
            {"nearestTakeableMean",
             f.nearestTakeableChoices > 0 ? f.nearestTakeableSum / static_cast<float>(f.nearestTakeableChoices) : 0.f}};
    }
    // The negative start value becomes null, so readers never mistake it for a time.
    const nlohmann::json firstDeath =
        firstPlayerDeathSeconds < 0 ? nlohmann::json(nullptr) : nlohmann::json(firstPlayerDeathSeconds);
    const nlohmann::json report{{"completed", completed},
                                {"spawnPoint", spawn},
                                {"tornadoes", tornadoes},
                                {"playerPosition", player},
                                {"playerDeaths", playerDeaths},
                                {"playerReturns", playerReturns},
                                {"firstPlayerDeathSeconds", firstDeath},
                                {"playerDeathSeconds", deathSeconds},
                                {"playerReturnSeconds", returnSeconds},
                                {"pilot", pilot},
                                {"GameCount", SaveManager::GetKey("GameCount", 0)},
                                {"frames", engine::Time::frameCount()},
                                {"seconds", engine::Time::time()}};
    std::ofstream out(file);
    out << report.dump(2) << '\n';
    // A full disk shows only when the buffered text goes out, at the close.
    out.close();
    // One test covers opening, writing and closing, because a stream that has failed stays failed.
    failed = !out;
    if (failed)
        engine::Log::Error("cannot write the match report to {}: {}", file, std::strerror(errno));
    return !failed;
}
