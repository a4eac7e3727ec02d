// The player's profile on the main menu: the name in its input field, a bar of games played
// against a target that grows by 100 each time it is reached, and the player level. Each
// property stores its value at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

class StartMenu;

class MenuManager : public engine::Component {
public:
    engine::Ref<StartMenu> startMenu;   // its playerNameField shows the name
    engine::Ref<engine::Image> bar;     // games played towards the target
    engine::Ref<engine::Text> barText;  // "played/target"
    engine::Ref<engine::Text> playerLvlText;

    const std::string& PlayerName() const { return playerName; }
    void PlayerName(const std::string& value);
    std::int32_t GameCount() const { return gameCount; }
    void GameCount(std::int32_t value);
    std::int32_t MaxGameCount() const { return maxGameCount; }
    void MaxGameCount(std::int32_t value);
    std::int32_t PlayerLvl() const { return playerLvl; }
    void PlayerLvl(std::int32_t value);

    // Bound by the scene to the end of editing of the name field.
    void ChangeName(const engine::InputField& field);
    void UpdateLevelBar();

protected:
    void Start() override;

private:
    std::string playerName;
    std::int32_t gameCount = 0;
    std::int32_t maxGameCount = 0;
    std::int32_t playerLvl = 0;
};
