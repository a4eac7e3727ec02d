// Starting and stopping a private Xvfb.
#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

// Limits only the wait for the display number; the connection attempts that follow have their own
// limit of about 5 seconds.
constexpr auto kStartTimeout = std::chrono::seconds(15);

// True once the server's socket takes a connection.
bool Answers(const std::string& display) {
    // Drops the colon: display ":93" has its socket at /tmp/.X11-unix/X93.
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; with the zeroed struct the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

}  // namespace

// Looks for an executable entry in each PATH folder in turn, with /usr/bin and /bin as the
// fallback when PATH is unset. Empty PATH entries are skipped.
bool Xvfb::ProgramAvailable(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// display is assigned on the very last line, so Started() is true only after every step has
// worked. Each earlier return leaves the reason in error, and those after the launch also stop the
// server.
Xvfb::Xvfb(int width, int height) {
    if (!ProgramAvailable("Xvfb")) {
        error = "Xvfb is not installed (scripts/install-deps installs it)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the write end stays open in the server
    // The child inherits the write end under the same descriptor number, so the number can be
    // passed as text. With the default size the screen argument reads "1280x1024x24".
    std::vector<std::string> arguments = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    // These pointers refer into `arguments`, which must not change before the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the server as the holder of the write end, so if it exits early, read returns 0 and
    // the wait ends before the timeout.
    close(fds[1]);
    if (spawned != 0) {
        // pid has no dependable value after a failed spawn; -1 makes Stop do nothing.
        pid = -1;
        close(fds[0]);
        // posix_spawnp returns the error number instead of setting errno.
        error = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return;
    }
    // The server writes its display number once it is ready for clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // The newline marks the number as complete. If "9" and "3\n" arrived in separate reads,
    // stopping after the first would give display :9 instead of :93.
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[32];
        const ssize_t count = read(fds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, static_cast<size_t>(count));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    // A timeout, an early exit of the server and unexpected text all end up here.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        error = "Xvfb did not report a display within " + std::to_string(kStartTimeout.count()) + " s";
        Stop();
        return;
    }
    const std::string candidate = ":" + number;
    // Tries up to 100 times, 50 ms apart, to cover a socket that does not take connections yet
    // although the number has been reported.
    for (int attempt = 0; attempt < 100 && !Answers(candidate); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Answers(candidate)) {
        error = "Xvfb on " + candidate + " does not accept connections";
        Stop();
        return;
    }
    display = candidate;
}

Xvfb::~Xvfb() {
    Stop();
}

// Sends SIGTERM and polls for up to 100 times 20 ms, about 2 seconds, before using SIGKILL.
// waitpid collects the child on either path. Setting pid to -1 afterwards turns a second call into
// a no-op, as when the constructor has already stopped the server and the destructor runs later;
// it also keeps a reused process id from being signalled.
void Xvfb::Stop() {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace testing_support
