// Web addresses to the system browser, started with posix_spawn and an argument vector.
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The address as it may appear in a log line: control characters would forge lines.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return url.size() > 200 ? out + "..." : out;
}

std::string CheckHost(std::string_view authority) {
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos)
            return "an unclosed IPv6 host";
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':')
            return "text after the IPv6 host";
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty())
        return "no host";
    if (!port.empty()) {
        port.remove_prefix(1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "a port that is not a number";
    }
    return {};
}

class Reaper : public FrameSystem {
public:
    void EndFrame() override { OpenUrl::ReapFinished(); }
};

}  // namespace

std::string OpenUrl::Check(std::string_view url) {
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "whitespace or a control character";
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    const std::string_view afterScheme = url.substr(rest);
    return CheckHost(afterScheme.substr(0, afterScheme.find_first_of("/?#")));
}

bool OpenUrl::Open(std::string_view url) {
    if (const std::string why = Check(url); !why.empty()) {
        Log::Error("OpenUrl: refused '{}': {}", Printable(url), why);
        return false;
    }
    ReapFinished();
    const char* configured = std::getenv(kLauncherVariable);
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

int OpenUrl::ReapFinished() {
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

std::unique_ptr<FrameSystem> OpenUrl::CreateReaper() {
    return std::make_unique<Reaper>();
}

}  // namespace engine
