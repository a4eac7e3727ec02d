// Writes a clip as a 16-bit PCM mono WAV file, for listening to and measuring the sounds a game
// makes in code.
#pragma once

#include "engine/audio/SoundClip.h"

#include <filesystem>

namespace engine {

// False when the file cannot be written. Samples beyond [-1, 1] are clamped.
bool WriteWav(const std::filesystem::path& file, const SoundClip& clip);

}  // namespace engine
