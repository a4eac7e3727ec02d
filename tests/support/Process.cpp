// Child processes for tests, through fork and exec (no shell).
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace testing_support {

// Collects the output until the pipe reports its end and only then waits for the child, so a child
// that writes more than the pipe holds does not get stuck. The first argument has to be a path,
// since execv does not search PATH; a program that cannot be executed shows up as exit code 127.
ProcessResult RunProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         double timeoutSeconds) {
    ProcessResult result;
    int pipeEnds[2];
    if (arguments.empty() || pipe(pipeEnds) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // putenv keeps the pointer instead of copying the text. That works here because the
        // strings stay alive in the child until execv replaces it.
        for (const std::string& entry : environment)
            putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held a write end of its own, read would never report the end of the output.
    close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd descriptor{pipeEnds[0], POLLIN, 0};
        // A timeout and an interrupted poll both go back to the deadline check above, which alone
        // decides about killing the child.
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Also done after the kill, so that no zombie process remains.
    waitpid(child, &status, 0);
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whirlwind-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern itself. On failure dir stays empty,
    // and the destructor then removes nothing.
    if (mkdtemp(pattern.data()))
        dir = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!dir.empty())
        std::filesystem::remove_all(dir, ignored);
}

}  // namespace testing_support
