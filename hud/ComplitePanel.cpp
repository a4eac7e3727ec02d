// Results rows from the ranked tornado list, and the replay of the location.
#include "hud/ComplitePanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/RowControl.h"
#include "match/GameManager.h"
#include "match/Stats.h"
#include "menus/ConnectingServer.h"

namespace {

// Fills the results rows and hands the finished match over to the connection screen. SetLeader
// walks the match's playersOnScene and the row children in step and sorts nothing itself, so the
// list must already be ranked when it runs: index 0 goes to the first child. SetChildText writes
// each text with its tint, and logs an error when a row lacks the named child. Continue is reached
// from the listener that Start binds.
void SetChildText(engine::Transform& row, const char* childName, const std::string& text, bool own) {
    engine::Transform* child = row.Find(childName);
    engine::Text* label = child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::Log::Error("result row '{}' has no text \"{}\"", row.gameObject().name, childName);
        return;
    }
    label->text(text);
    // White is written for the other rows too, so a row that was gold in an earlier fill does not
    // stay gold.
    label->tint = own ? RowControl::kOwnRowTint : engine::Vec4{1.f};
}

}  // namespace

void ComplitePanel::Awake() {
    if (!singleton)
        singleton = this;
}

void ComplitePanel::Start() {
    if (!continueButton) {
        engine::Log::Error("the results panel has no continue button");
        return;
    }
    // The listener keeps a Ref and tests it at each click, so a click after the panel has gone
    // does nothing.
    continueButton->onClick.AddListener([panel = engine::Ref<ComplitePanel>(this)] {
        if (panel)
            panel->Continue();
    });
}

void ComplitePanel::Continue() {
    if (!connecting) {
        engine::Log::Error("the results panel has no connection screen to continue with");
        return;
    }
    // The connection screen stands outside this panel, so it stays on screen and running.
    gameObject().SetActive(false);
    connecting->gameObject().SetActive(true);
    connecting->StartTimer(engine::SceneManager::Get().ActiveSceneName());
}

void ComplitePanel::SetLeader() {
    if (!parentPlayerStats) {
        engine::Log::Error("the results panel has no parentPlayerStats");
        return;
    }
    const auto& tornadoes = Singleton<GameManager>::Instance().playersOnScene;
    for (size_t i = 0; i < tornadoes.size(); ++i) {
        engine::Transform* row = parentPlayerStats->transform().GetChild(static_cast<int>(i));
        if (!row) {
            engine::Log::Error("the results panel has only {} rows for {} tornadoes", i, tornadoes.size());
            return;
        }
        // An empty slot still uses up its row: with slot 1 empty, slot 2 goes to row 2 and row 1
        // keeps its old text.
        if (!tornadoes[i])
            continue;
        const bool own = tornadoes[i]->gameObject().CompareTag("Player");
        SetChildText(*row, "PlayerName", tornadoes[i]->playerName, own);
        SetChildText(*row, "Lvl", std::to_string(tornadoes[i]->countItems), own);
    }
}
