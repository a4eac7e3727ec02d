// Leaderboard rows: a snapshot when shown, the fill a tenth of a second later.
#include "hud/RowControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"

// Fills one leaderboard row in two steps: OnEnable finds the match manager, stores its client's
// entries in scores and starts FillLater, which waits and then calls FillRow. FillRow reads only
// that stored list, so newer entries appear after the row is enabled again. When the manager or
// its client is missing, an error is logged and no fill is started, so the row keeps its old
// texts.
void RowControl::OnEnable() {
    engine::GameObject* managerObject = engine::GameObject::Find("GameManager");
    gameManager = managerObject ? managerObject->GetComponent<GameManager>() : nullptr;
    if (!gameManager) {
        engine::Log::Error("leaderboard row '{}' finds no \"GameManager\" with a match manager", gameObject().name);
        return;
    }
    if (!gameManager->dl) {
        engine::Log::Error("leaderboard row '{}': the match manager has no leaderboard client", gameObject().name);
        return;
    }
    scores = gameManager->dl->GetEntries();
    StartRoutine(FillLater());
}

engine::Routine RowControl::FillLater() {
    co_await engine::Seconds{kFillDelay};
    FillRow();
}

void RowControl::FillRow() {
    // A negative rank has no entry either; it would otherwise read before the list.
    if (_index < 0 || static_cast<size_t>(_index) >= scores.size()) {
        gameObject().SetActive(false);
        return;
    }
    const engine::LeaderboardEntry& entry = scores[static_cast<size_t>(_index)];
    const engine::Vec4 tint = entry.own ? kOwnRowTint : engine::Vec4{1.f};
    if (_namePlayer) {
        _namePlayer->text(entry.playerName);
        _namePlayer->tint = tint;
    }
    if (_scorePlayer) {
        _scorePlayer->text(std::to_string(entry.score));
        _scorePlayer->tint = tint;
    }
}
