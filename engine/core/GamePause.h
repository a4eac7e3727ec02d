// Pauses the game for as long as it lives: game time stands (frame time 0, `Seconds` waits
// halt) and game code reads no keys, buttons or axes. Real time, `RealSeconds` waits, the frame
// loop, UI pointer events and unscaled animations run on. Pauses nest, so a full-screen ad over
// a pause panel (or the other way round) ends only its own hold.
#pragma once

namespace engine {

class GamePause {
public:
    GamePause();
    ~GamePause();
    GamePause(const GamePause&) = delete;
    GamePause& operator=(const GamePause&) = delete;
};

}  // namespace engine
