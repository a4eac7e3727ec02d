// The report: every tornado in ranked order, the stored match count, frames and seconds played.
#include "app/whirlwind/MatchReport.h"

#include "control/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "services/SaveManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

void MatchReport::Update() {
    if (written || !Singleton<GameManager>::Instance().levelComplite)
        return;
    written = true;
    Write();
    engine::Application::Get().Quit(0);
}

void MatchReport::Write() const {
    nlohmann::json tornadoes = nlohmann::json::array();
    for (const auto& tornado : Singleton<GameManager>::Instance().playersOnScene) {
        if (!tornado)
            continue;
        tornadoes.push_back({{"name", tornado->playerName},
                             {"countItems", tornado->countItems},
                             {"lvl", tornado->lvl},
                             {"isPlayer", tornado->GetComponent<PlayerController>() != nullptr}});
    }
    const nlohmann::json report{{"tornadoes", tornadoes},
                                {"GameCount", SaveManager::GetKey("GameCount", 0)},
                                {"frames", engine::Time::frameCount()},
                                {"seconds", engine::Time::time()}};
    std::ofstream out(file);
    out << report.dump(2) << '\n';
    if (!out)
        engine::Log::Error("cannot write the match report to {}", file);
}
