// Profile read-outs of the main menu over the progress store.
#include "menus/MenuManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/StartMenu.h"
#include "services/ProgressStore.h"
#include "services/SaveManager.h"

#include <limits>
#include <string>

namespace {

// Loads the stored profile at start-up, raises the games target if the count has reached it, and
// pushes the results to the widgets. The setters pair a field with a write under a fixed key, and
// Start reads the same keys back, so a key has to change in both places. Setting a value does not
// redraw anything by itself: UpdateLevelBar does that from the fields.
constexpr std::int32_t kTargetStep = 100;

}  // namespace

void MenuManager::PlayerName(const std::string& value) {
    playerName = value;
    progress::Write("PlayerNamer", value);
}

void MenuManager::GameCount(std::int32_t value) {
    gameCount = value;
    progress::Write("GameCount", value);
}

void MenuManager::MaxGameCount(std::int32_t value) {
    maxGameCount = value;
    progress::Write("maxGameCount", value);
}

void MenuManager::PlayerLvl(std::int32_t value) {
    playerLvl = value;
    progress::Write("PlayerLvl", value);
}

void MenuManager::Start() {
    playerName = SaveManager::GetKey("PlayerNamer", "Player");
    if (startMenu && startMenu->playerNameField)
        startMenu->playerNameField->text(playerName);
    else
        engine::Log::Error("'{}' has no player-name field to show the name in", gameObject().name);
    playerLvl = SaveManager::GetKey("PlayerLvl", 1);
    gameCount = SaveManager::GetKey("GameCount", 0);
    maxGameCount = SaveManager::GetKey("maxGameCount", 50);
    // Once per start-up, however far the count has run past the target. A damaged store near
    // the top of the int range saturates instead of overflowing.
    if (gameCount >= maxGameCount)
        MaxGameCount(maxGameCount > std::numeric_limits<std::int32_t>::max() - kTargetStep
                         ? std::numeric_limits<std::int32_t>::max()
                         : maxGameCount + kTargetStep);
    // Runs after the target has settled: a stored 50 of 50 shows as "50/150", a bar one third
    // full.
    UpdateLevelBar();
}

void MenuManager::UpdateLevelBar() {
    // A count below 1 gives an empty bar without dividing. The casts matter, since 50 / 150 in
    // integers would be 0.
    if (bar)
        bar->fillAmount(gameCount >= 1 ? static_cast<float>(gameCount) / static_cast<float>(maxGameCount) : 0.f);
    if (barText)
        barText->text(std::to_string(gameCount) + "/" + std::to_string(maxGameCount));
    if (playerLvlText)
        playerLvlText->text(std::to_string(playerLvl));
}

void MenuManager::ChangeName(const engine::InputField& field) {
    PlayerName(field.text());
}
