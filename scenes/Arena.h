// The one way to build an arena scene from its plan: the progress store, the match manager with
// its tuning, spawn points, the player's tornado and the bots, the camera, the HUD with the
// joystick, and the bots' navigation mesh.
#pragma once

#include "scenes/ArenaPlan.h"

namespace scenes {

struct ArenaOptions {
    int bots = 9;
    float timerMinuts = 2;  // match length: minutes and seconds the timer starts from
    float timerSeconds = 0;
    // The bots' scene values, tuned per arena for a person new to the game (docs/fairness.md).
    float botDetectDistance = 6;  // world x units: a bigger bot heads for the player this close
    float botReturnSeconds = 6;   // a swallowed bot's time away
    float botSpeed = 3;           // world units per second at level 1
};

void BuildArena(const ArenaPlan& plan, const ArenaOptions& options);

}  // namespace scenes
