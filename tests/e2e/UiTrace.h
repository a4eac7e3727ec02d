// Reading the game's --ui-trace file in end-to-end tests: the screen as the game last described
// it, and waiting until that screen shows what a test expects.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameWindow.h"

namespace e2e {

// The last line of the trace as JSON; a discarded value while nothing is written yet.
inline nlohmann::json LastScreen(const std::filesystem::path& trace) {
    std::istringstream lines(ReadText(trace));
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty())
            last = line;
    return nlohmann::json::parse(last, nullptr, /*allow_exceptions=*/false);
}

// Every screen of the trace, in order (a line is written whenever the screen changes).
inline std::vector<nlohmann::json> AllScreens(const std::filesystem::path& trace) {
    std::vector<nlohmann::json> screens;
    std::istringstream lines(ReadText(trace));
    for (std::string line; std::getline(lines, line);)
        if (nlohmann::json screen = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
            screen.is_object())
            screens.push_back(std::move(screen));
    return screens;
}

// The screen as it stood at `frame`: the last one traced at or before it; a null value before the first.
inline nlohmann::json ScreenAt(const std::vector<nlohmann::json>& screens, long frame) {
    nlohmann::json found;
    for (const nlohmann::json& screen : screens)
        if (screen.value("frame", 0L) <= frame)
            found = screen;
    return found;
}

// Polls the trace until `holds` is true of its last screen, the game stops running or `limit` passes.
inline bool WaitForScreen(const std::filesystem::path& trace, const std::function<bool()>& running,
                          const std::function<bool(const nlohmann::json&)>& holds, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && running()) {
        const nlohmann::json screen = LastScreen(trace);
        if (screen.is_object() && holds(screen))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace e2e
