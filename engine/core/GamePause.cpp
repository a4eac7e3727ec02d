// One pause hold on the game clock and one on game input.
#include "engine/core/GamePause.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

GamePause::GamePause() {
    Time::AddPauseHold();
    Input::AddInputHold();
}

GamePause::~GamePause() {
    Input::RemoveInputHold();
    Time::RemovePauseHold();
}

}  // namespace engine
