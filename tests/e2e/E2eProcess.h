// Child processes for end-to-end tests: the game (running while the test drives it, its output
// kept in a log file) and short tools such as xdotool (run to the end, stdout collected). Each
// gets the test's environment plus the given overrides, and never a shell.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

using Environment = std::map<std::string, std::string>;

// The current environment with `overrides` replacing or adding variables.
inline std::vector<std::string> MergedEnvironment(const Environment& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (!overrides.count(name))
            merged.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        merged.push_back(name + "=" + value);
    return merged;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Mesa unloads its GL driver before the game exits, and LeakSanitizer then reports what the
// driver kept as leaks of a library it can no longer name (so the suppressions cannot match).
// A preloaded driver is never unloaded.
inline void PreloadGlDriver(Environment& environment) {
    const char* driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    if (access(driver, R_OK) != 0)
        return;
    environment["LD_PRELOAD"] = driver;
    environment["ASAN_OPTIONS"] = "verify_asan_link_order=0";
}

class Process {
public:
    // Starts `arguments` (the first is the program, looked up on PATH) with stdout and stderr
    // appended to `logPath`.
    Process(std::vector<std::string> arguments, const Environment& overrides, const std::string& logPath) {
        std::vector<std::string> environment = MergedEnvironment(overrides);
        std::vector<char*> argv = Pointers(arguments);
        std::vector<char*> envp = Pointers(environment);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (pid > 0 && !exitStatus) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid > 0; }
    bool Running() {
        Poll();
        return pid > 0 && !exitStatus;
    }
    // Exit code once ended (-signal when a signal ended it); empty if still running at the deadline.
    std::optional<int> Wait(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return exitStatus;
    }
    void Signal(int signal) {
        if (Running())
            kill(pid, signal);
    }

private:
    void Poll() {
        if (pid <= 0 || exitStatus)
            return;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    pid_t pid = -1;
    std::optional<int> exitStatus;
};

struct ToolResult {
    int exitCode = -1;  // -1 also when it could not start or was killed at the deadline
    std::string output;
};

// Runs a tool to its end (killed after `timeout`), collecting its stdout (and its stderr too
// when `withStderr`, for tools that report there).
inline ToolResult RunTool(std::vector<std::string> arguments, const Environment& overrides,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20), bool withStderr = false) {
    ToolResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    std::vector<std::string> environment = MergedEnvironment(overrides);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (withStderr)
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[4096];
        const ssize_t count = read(fds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(count));
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) {
        // Still running at the deadline, or just closing: give it a moment, then stop it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, &status, WNOHANG) != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace e2e
