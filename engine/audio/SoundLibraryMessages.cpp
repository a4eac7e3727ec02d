#include "engine/audio/SoundLibraryMessages.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

// ALSA's error handler type (alsa/error.h), written out: the game does not build against ALSA,
// SDL loads it at run time, and so does this.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format ? format : "", arguments);
    va_end(arguments);
    Log::Info("audio: ALSA {}:{} ({}): {}{}{}", file ? file : "?", line, function ? function : "?", message,
              error != 0 ? ": error " : "", error != 0 ? std::to_string(error) : std::string());
}

}  // namespace

void RouteSoundLibraryMessagesToLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept loaded for the rest of the run: SDL opens the same library, and the handler must
        // stay in place for as long as ALSA may print.
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa)
            return;
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&LogAlsaMessage);
    });
}

}  // namespace engine
