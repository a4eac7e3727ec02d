#include "engine/audio/SoundLibraryMessages.h"

namespace engine {

// The browser's sound goes through Web Audio; there is no ALSA to quiet.
void RouteSoundLibraryMessagesToLog() {}

}  // namespace engine
