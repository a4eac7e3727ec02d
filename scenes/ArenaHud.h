// The match screen of an arena, laid out for a phone held upright: timer, score and swallow
// read-outs along the top, the menu button, the level-up booster at the right thumb, the death
// panel, the results with one row per tornado, the global leaderboard, the location panel, the
// connection screen over everything, and the joystick area under the rest. Also the arena's
// translation table.
#pragma once

#include <string>
#include <vector>

class ChooseLevelPanel;
class ComplitePanel;
class ConnectingServer;
class JoysticController;
class LocalizationBase;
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
};

ArenaHud CreateArenaHud(int resultRows);

}  // namespace scenes
