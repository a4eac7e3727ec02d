// Opens an address with the system's launcher, started with posix_spawn and an argument vector.
#include "engine/platform/UrlLauncher.h"

#include "engine/core/Log.h"
#include "engine/platform/OpenUrl.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine {
namespace {

// Launchers started and not yet collected. Only these pids are ever waited for, so children of
// other parts of the program are left to their owners.
std::vector<pid_t>& Running() {
    static std::vector<pid_t> running;
    return running;
}

}  // namespace

bool UrlLauncher::Launch(const std::string& url) {
    ReapFinished();
    const char* configured = std::getenv(OpenUrl::kLauncherVariable);
    std::string launcher = configured && *configured ? configured : "xdg-open";
    std::string address(url);
    char* argv[] = {launcher.data(), address.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The browser should not inherit the game's blocked or ignored signals, nor die with the
    // game's terminal session.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = -1;
    const int error = posix_spawnp(&pid, launcher.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error("OpenUrl: could not start '{}': {}", launcher, std::strerror(error));
        return false;
    }
    Running().push_back(pid);
    Log::Info("OpenUrl: opening '{}' with {}", address, launcher);
    return true;
}

int UrlLauncher::ReapFinished() {
    std::vector<pid_t>& running = Running();
    std::erase_if(running, [](pid_t pid) {
        int status = 0;
        pid_t result;
        do {
            result = waitpid(pid, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        // Ended (collected now), or no longer ours to wait for (someone else reaped it).
        return result == pid || (result < 0 && errno == ECHILD);
    });
    return static_cast<int>(running.size());
}

}  // namespace engine
