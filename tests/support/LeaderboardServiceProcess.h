// The real whirlwind-leaderboard binary as a child process on a free port, for tests of what
// only a process shows: signals, kill -9, restarts on the same data.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace e2e {
class Process;
}

namespace testing_support {

class LeaderboardServiceProcess {
public:
    // Starts the service with `arguments` after --port 0 and waits until it listens.
    LeaderboardServiceProcess(const std::vector<std::string>& arguments, const std::string& logPath,
                              std::vector<std::pair<std::string, std::string>> environment = {});
    ~LeaderboardServiceProcess();

    // 0 when it did not come up.
    int Port() const { return port; }
    e2e::Process& Child() { return *process; }
    std::string Log() const;

private:
    std::string logPath;
    std::unique_ptr<e2e::Process> process;
    int port = 0;
};

}  // namespace testing_support
