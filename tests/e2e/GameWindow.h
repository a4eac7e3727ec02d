// What the tests of the real window share: a private Xvfb with xdotool on it, finding the
// game's window, and reading the files the game writes.
#pragma once

#include "e2e/E2eProcess.h"
#include "support/Xvfb.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameWindow {
public:
    // Why the real window cannot be tested here; empty when it can.
    static std::string MissingTools() {
        for (const char* program : {"Xvfb", "xdotool"})
            if (!testing_support::Xvfb::ProgramAvailable(program))
                return std::string(program) + " is not installed; scripts/install-deps installs it";
        return {};
    }

    GameWindow() : xvfb(std::make_unique<testing_support::Xvfb>()) {}

    bool Started() const { return xvfb->Started(); }
    const std::string& Error() const { return xvfb->Error(); }
    const std::string& Display() const { return xvfb->Display(); }

    ToolResult Xdotool(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "xdotool");
        return RunTool(arguments, {{"DISPLAY", Display()}});
    }

    // The game's window id, once it is mapped; empty when the game ends or 30 s pass first.
    std::string Find(Process& game) const {
        using namespace std::chrono_literals;
        for (int attempt = 0; attempt < 300 && game.Running(); ++attempt) {
            const ToolResult search = Xdotool({"search", "--name", "^Whirlwind$"});
            if (search.exitCode == 0)
                return search.output.substr(0, search.output.find('\n'));
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

private:
    std::unique_ptr<testing_support::Xvfb> xvfb;
};

}  // namespace e2e
