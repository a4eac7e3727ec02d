// On Linux SDL reaches the sound card through ALSA, which prints its own complaints straight to
// stderr ("ALSA lib pcm.c:…: Unknown PCM default" and seven more lines on a machine without a
// card) before SDL falls back to silence. Those lines go to the game's log as info lines
// instead, printed with --verbose; the game's own line already says that it runs silently.
#pragma once

namespace engine {

// Installs the routing once per process, before the sound device is opened. Does nothing where
// ALSA is not loadable (or not used, as in the browser).
void RouteSoundLibraryMessagesToLog();

}  // namespace engine
