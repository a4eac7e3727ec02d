// The game's executable: parses the command line, sets up the engine and runs the first scene.
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "scenes/Scenes.h"

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    bool showHelp = false;
    engine::CommandLine commandLine;
    commandLine.AddFlag("--help", "show this help and exit", [&] { showHelp = true; });
    options.AddTo(commandLine);

    if (const std::string error = commandLine.Parse(argc, argv); !error.empty()) {
        std::fprintf(stderr, "whirlwind: %s\n", error.c_str());
        return kUsageError;
    }
    if (showHelp) {
        std::fputs(commandLine.Help("whirlwind").c_str(), stdout);
        return 0;
    }
    if (options.scene.empty())
        options.scene = "Empty";
    if (options.headless && options.frames == 0) {
        std::fprintf(stderr, "whirlwind: --headless needs --frames N\n");
        return kUsageError;
    }
    engine::Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty())
        engine::DataDirectory::SetOverride(options.dataDir);

    engine::Application application(options);
    scenes::RegisterAll(application.Scenes());
    if (!application.Scenes().HasScene(options.scene)) {
        std::string known;
        for (const std::string& name : application.Scenes().SceneNames())
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "whirlwind: unknown scene '%s' (scenes: %s)\n", options.scene.c_str(), known.c_str());
        return kUsageError;
    }
    application.Scenes().LoadSceneNow(options.scene);
    return application.Run();
}
