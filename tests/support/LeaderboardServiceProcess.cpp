/*
 * Launches the service binary as a child and learns its port from the log. The constructor rereads
 * the log every 5 ms until a listening line turns up, the child exits or 20 seconds pass; in the
 * last two cases port keeps its 0.
 */
#include "support/LeaderboardServiceProcess.h"

#include "e2e/E2eProcess.h"

#include <fstream>
#include <regex>

namespace testing_support {

LeaderboardServiceProcess::LeaderboardServiceProcess(const std::vector<std::string>& arguments,
                                                     const std::string& logPath,
                                                     std::vector<std::pair<std::string, std::string>> environment)
    : logPath(logPath) {
    std::vector<std::string> command{WHIRLWIND_LEADERBOARD_BINARY, "--port", "0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    e2e::Environment overrides(environment.begin(), environment.end());
    // The log may already hold lines of an earlier run, as after a restart with the same path.
    // Searching only past this offset keeps the old run's port from matching first.
    const size_t logStart = Log().size();
    process = std::make_unique<e2e::Process>(command, overrides, logPath);
    const std::regex listening(R"(listening on http://[^:]+:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (process->Running() && std::chrono::steady_clock::now() < deadline) {
        const std::string log = Log();
        std::smatch match;
        const std::string fresh = log.size() > logStart ? log.substr(logStart) : std::string();
        if (std::regex_search(fresh, match, listening)) {
            port = std::stoi(match[1]);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Defined here, where e2e::Process is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
LeaderboardServiceProcess::~LeaderboardServiceProcess() = default;

std::string LeaderboardServiceProcess::Log() const {
    std::ifstream in(logPath);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
