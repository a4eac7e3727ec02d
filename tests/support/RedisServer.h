// A private redis-server for one test: on a free loopback port, in memory only, stopped by the
// destructor. Tests of the Redis store run against it, never against a shared server. A cluster
// node starts with no slots; the test joins and fills it with CLUSTER commands.
#pragma once

#include "support/Process.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e {
class Process;
}

namespace testing_support {

class RedisServer {
public:
    enum class Mode { Standalone, ClusterNode };

    explicit RedisServer(Mode mode = Mode::Standalone);
    ~RedisServer();
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // False when redis-server could not be started; `Problem()` says why.
    bool Ready() const { return ready; }
    const std::string& Problem() const { return problem; }
    int Port() const { return port; }
    int ClusterBusPort() const { return busPort; }  // 0 when not a cluster node
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }

private:
    TempDir dir;
    int port = 0;
    int busPort = 0;
    bool ready = false;
    std::string problem;
    std::unique_ptr<e2e::Process> process;
};

// Runs `commands` on one connection to the server at `port`, straight, past any store; the last
// answer as text ("(nil)" for nil, errors with their text).
std::string RunRedisCommands(int port, const std::vector<std::vector<std::string>>& commands);

// A loopback TCP port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace testing_support
