// The command line (in the browser build, the page's query becomes it): NUL-separated
// arguments through the engine's flags and the parsers the game's own flags use (the ad
// network's settings, the leaderboard's address).
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/SimulatedAdSettings.h"
#include "fuzz/Harnesses.h"

namespace fuzz {

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = SplitAtNul(data, size);
    std::vector<const char*> argv{"whirlwind"};
    for (const std::string& part : parts)
        argv.push_back(part.c_str());
    engine::ApplicationOptions options;
    engine::SimulatedAdSettings ads;
    std::string leaderboard;
    engine::CommandLine commandLine;
    options.AddTo(commandLine);
    commandLine.AddOption("--ads", "SETTINGS", "",
                          [&](std::string_view value) { return engine::SimulatedAdSettings::Parse(value, ads); });
    commandLine.AddOption("--leaderboard", "URL", "", [&](std::string_view value) {
        if (!engine::HttpLeaderboardTransport::IsUsableUrl(std::string(value)))
            return std::string("expected http://HOST:PORT");
        leaderboard = std::string(value);
        return std::string();
    });
    if (!commandLine.Parse(static_cast<int>(argv.size()), argv.data()).empty())
        return 0;
    Require(options.windowWidth >= 1 && options.windowHeight >= 1, "an accepted window size is not positive");
    Require(options.fixedDeltaTime >= 0 && options.fixedDeltaTime <= 0.25f, "an accepted frame time is out of range");
    Require(ads.fill >= 0 && ads.fill <= 1, "an accepted ad fill is out of range");
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzCommandLine)
