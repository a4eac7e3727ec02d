// The recipes of the game's sounds and tunes, made in code the first time each is asked for and
// kept for the rest of the run.
#pragma once

#include "engine/audio/SoundClip.h"
#include "services/GameSound.h"

#include <memory>

class SoundBank {
public:
    static const std::shared_ptr<const engine::SoundClip>& Get(GameSound sound);
    // A fresh copy, as the render tool writes it to a file.
    static engine::SoundClip Render(GameSound sound);
};
