// Starts the system's way of showing a web address that OpenUrl has already checked: a launcher
// process on a desktop, a new browser tab in the browser build.
#pragma once

#include <string>

namespace engine {

class UrlLauncher {
public:
    // True when the address was handed on; failures are logged.
    static bool Launch(const std::string& url);
    // Collects launchers that have ended (never waits); returns how many are still running.
    static int ReapFinished();
};

}  // namespace engine
