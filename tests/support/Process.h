// Runs a program as a child process for tests: argument vector, optional extra environment,
// captured output and exit code, killed after a timeout.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal or timed out
    bool timedOut = false;
    std::string output;  // stdout and stderr together
};

ProcessResult RunProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                         double timeoutSeconds = 120);

// A fresh empty directory under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

}  // namespace testing_support
