// Opens a web address in the system's browser. Only http:// and https:// addresses with a host
// and without whitespace or control characters are opened; anything else is refused with a log
// line. The launcher (xdg-open, or $WHIRLWIND_URL_OPENER) is started without a shell, as
// `launcher URL`, and never waited for: finished launchers are reaped without blocking.
#pragma once

#include "engine/core/FrameSystem.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class OpenUrl {
public:
    static constexpr const char* kLauncherVariable = "WHIRLWIND_URL_OPENER";

    // True when the launcher was started.
    static bool Open(std::string_view url);

    // Empty when `url` may be opened, else why not.
    static std::string Check(std::string_view url);

    // Collects launchers that have ended (never waits); returns how many are still running.
    static int ReapFinished();

    // A frame system that reaps finished launchers at the end of every frame.
    static std::unique_ptr<FrameSystem> CreateReaper();
};

}  // namespace engine
