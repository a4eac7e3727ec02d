// The match screen of an arena: timer, score and swallow read-outs, the death panel, the
// results panel with one row per tornado, and the joystick area over the whole screen.
#pragma once

class UIManager;
class JoysticController;

namespace scenes {

struct ArenaHud {
    UIManager* manager = nullptr;
    JoysticController* joystick = nullptr;
};

ArenaHud CreateArenaHud(int resultRows);

}  // namespace scenes
