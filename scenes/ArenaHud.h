// The match screen of an arena, laid out for a phone held upright: timer, score and swallow
// read-outs along the top, the menu and restart buttons, the level-up booster at the right
// thumb, the death panel with its revive circle, the ad flow's panels, the results with one row per tornado, the global
// leaderboard, the location panel, the connection screen over everything, and the joystick area under the rest. Also
// the arena's translation table.
#pragma once

#include <string>
#include <vector>

class ChooseLevelPanel;
class AdsManager;
class ComplitePanel;
class ConnectingServer;
class JoysticController;
class LocalizationBase;
class LoseCircle;
class UIManager;

namespace scenes {

// A location the location panel offers: its scene and its button's texts.
struct ArenaLocation {
    std::string sceneName;
    std::string rusTitle;
    std::string engTitle;
};

const std::vector<ArenaLocation>& ArenaLocations();

struct ArenaHud {
    UIManager* manager = nullptr;
    JoysticController* joystick = nullptr;
    ComplitePanel* results = nullptr;
    ConnectingServer* connecting = nullptr;
    ChooseLevelPanel* locations = nullptr;
    LocalizationBase* translations = nullptr;
    LoseCircle* loseCircle = nullptr;  // on the death panel; its times are the player's death countdown
    AdsManager* ads = nullptr;
};

ArenaHud CreateArenaHud(int resultRows);

}  // namespace scenes
