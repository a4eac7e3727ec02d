// Starts a helper program with its stdout on a pipe, reads its lines while it runs, and kills
// or waits for it: for tests that need a second process on the same files.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace whirlwind::testing {

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
    }
    ~ChildProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            Wait();
        }
        if (output >= 0)
            close(output);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }

    // Collects output until `duration` has passed or the child closed its stdout.
    void ReadFor(std::chrono::milliseconds duration) {
        const auto deadline = std::chrono::steady_clock::now() + duration;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return;
        }
    }

    // Collects output until it holds `count` complete lines, the child ends or `timeout` passes.
    void ReadLines(size_t count, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Lines().size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count())))
                return;
        }
    }

    // Kills the child at once and collects what it wrote before.
    void Kill() {
        if (pid <= 0)
            return;  // never kill(-1): that would signal every process of the user
        kill(pid, SIGKILL);
        Wait();
    }

    // Waits for the child to end by itself; returns its exit code, or -1 when a signal ended it.
    int Wait() {
        if (pid <= 0)
            return -1;
        while (ReadSome(-1)) {
        }
        if (!exited) {
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            exited = true;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Complete lines only: a line cut short by a kill was not acknowledged.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

private:
    // Reads once, waiting up to `timeoutMs` (-1: until data or end); false at end of output or timeout.
    bool ReadSome(int timeoutMs) {
        if (output < 0)
            return false;
        pollfd entry{output, POLLIN, 0};
        const int ready = poll(&entry, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            return true;
        if (ready <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = read(output, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        text.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t pid = -1;
    int output = -1;
    int status = 0;
    bool exited = false;
    std::string text;
};

}  // namespace whirlwind::testing
