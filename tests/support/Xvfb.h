// A private X server for one end-to-end test: Xvfb picks a free display number itself
// (-displayfd), the constructor waits until the server accepts connections, the destructor
// stops it. Tests that need it skip with a clear message when Xvfb is not installed.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class Xvfb {
public:
    // Whether a program of this name is on PATH (also used for xdotool).
    static bool ProgramAvailable(const std::string& program);

    explicit Xvfb(int width = 1280, int height = 1024);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Started() const { return !display.empty(); }
    const std::string& Display() const { return display; }  // such as ":93"
    const std::string& Error() const { return error; }      // why it did not start

private:
    void Stop();

    pid_t pid = -1;
    std::string display;
    std::string error;
};

}  // namespace testing_support
