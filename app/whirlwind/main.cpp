// The game's executable: parses the command line, sets up the engine and runs the first scene.
#include "app/whirlwind/ArenaSession.h"
#include "app/whirlwind/MatchReport.h"
#include "control/PlayerController.h"
#include "control/SelectedGO.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/HttpLeaderboardTransport.h"
#include "engine/sdk/LeaderboardClient.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/UiServices.h"
#include "scenes/Scenes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

namespace {

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 1;
constexpr long kScreenshotFrames = 60;
constexpr long kReportFrameLimit = 60L * 60 * 30;  // a headless match that has not ended in 30 minutes never will

bool IsSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// Opens the window and the GL renderer. Without a display a screenshot run renders through
// SDL's offscreen driver (EGL); anything else says in one line how to run without a display.
bool StartRendering(engine::Application& application) {
    const engine::ApplicationOptions& options = application.Options();
    const bool screenshot = !options.screenshot.empty();
    const char* hint = "run with --headless --frames N, or render offscreen with --screenshot FILE";
    if (!engine::Window::HasDisplay()) {
        if (!screenshot) {
            std::fprintf(stderr, "whirlwind: no display found (DISPLAY is not set); %s\n", hint);
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!IsSet("SDL_VIDEODRIVER") && !IsSet("WAYLAND_DISPLAY")) {
        // Only X11 is named: probing other drivers would print their own complaints.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    }
    engine::WindowSettings settings;
    settings.title = options.title;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.paced = !screenshot;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    if (!window && screenshot && engine::Window::HasDisplay()) {
        // The named display is unreachable; a screenshot needs none.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        window = engine::Window::Open(settings, error);
    }
    if (!window) {
        std::fprintf(stderr, "whirlwind: cannot open a window (%s); %s\n", error.c_str(), hint);
        return false;
    }
    // SDL falls back to its invisible offscreen driver when the display cannot be reached; a
    // game nobody can see is only wanted for screenshots or when asked for by name.
    const bool askedForOffscreen =
        IsSet("SDL_VIDEODRIVER") && std::string_view(SDL_getenv("SDL_VIDEODRIVER")) == "offscreen";
    if (!screenshot && !askedForOffscreen && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
        const char* display = SDL_getenv("DISPLAY");
        std::fprintf(stderr, "whirlwind: cannot reach the display (DISPLAY=%s); %s\n", display ? display : "", hint);
        return false;
    }
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::Create(settings.multisamples, error);
    if (!renderer) {
        std::fprintf(stderr, "whirlwind: cannot start OpenGL rendering (%s); %s\n", error.c_str(), hint);
        return false;
    }
    // The render system goes first so that its GL objects are released while the window's
    // context still exists; it presents the window itself at the end of each frame.
    engine::Window* shownIn = window.get();
    application.AddSystem(std::make_unique<engine::RenderSystem>(shownIn, std::move(renderer)));
    application.AddSystem(std::move(window));
    return true;
}

struct GameFlags {
    std::string report;
    SessionFlags session;
    engine::SimulatedAdSettings ads;
    bool adsGiven = false;

    void AddTo(engine::CommandLine& commandLine) {
        commandLine.AddFlag("--autoplay", "the autopilot plays the player's tornado through the joystick",
                            [this] { session.autoplay = true; });
        commandLine.AddFlag("--debug-overlay", "draw the debug overlay: the arenas' spawn points as spheres",
                            [] { SelectedGO::debugOverlay = true; });
        commandLine.AddOption("--pilot", "skilled|beginner",
                              "as --autoplay, with the autopilot playing skilled or like a beginner",
                              [this](std::string_view value) {
                                  if (value != "skilled" && value != "beginner")
                                      return std::string("expected skilled or beginner");
                                  session.autoplay = true;
                                  session.beginner = value == "beginner";
                                  return std::string();
                              });
        commandLine.AddOption("--report", "FILE", "write the match result as JSON at the end of the match, then exit",
                              [this](std::string_view value) {
                                  if (value.empty())
                                      return std::string("expected a file name");
                                  report = std::string(value);
                                  return std::string();
                              });
        commandLine.AddOption("--match-seconds", "S",
                              "every match lasts S seconds (1 to 3600) instead of the arena's time",
                              [this](std::string_view value) {
                                  const std::string text(value);
                                  char* end = nullptr;
                                  const float seconds = std::strtof(text.c_str(), &end);
                                  if (text.empty() || *end != '\0' || !(seconds >= 1 && seconds <= 3600))
                                      return std::string("expected seconds from 1 to 3600");
                                  session.matchSeconds = seconds;
                                  return std::string();
                              });
        commandLine.AddOption("--ads", "off|fill=F,delay=S,video=S",
                              "the simulated ad network: off serves no ads; else the share of loads that fill "
                              "(0 to 1, default 0.9), the seconds a load takes (default 1.5) and the seconds a "
                              "rewarded video plays (default 10); headless runs default to off",
                              [this](std::string_view value) {
                                  adsGiven = true;
                                  return engine::SimulatedAdSettings::Parse(value, ads);
                              });
        commandLine.AddOption("--leaderboard", "URL",
                              "share the leaderboard through the score service at URL (http://HOST:PORT); "
                              "without it the board is this machine's own",
                              [](std::string_view value) {
                                  const std::string url(value);
                                  if (!engine::HttpLeaderboardTransport::IsUsableUrl(url))
                                      return std::string("expected http://HOST:PORT");
                                  engine::LeaderboardClient::UseService(url);
                                  return std::string();
                              });
        commandLine.AddOption("--ui-trace", "FILE",
                              "append a JSON line to FILE whenever the screen's panels change (for tests)",
                              [this](std::string_view value) {
                                  if (value.empty())
                                      return std::string("expected a file name");
                                  session.uiTrace = std::string(value);
                                  return std::string();
                              });
    }
};

// The simulated ad network of this run: its banner advertises the game's two arenas in the
// language in force whenever it shows (it stays up in both arenas, so it names neither as "the
// other one"), and a seeded run fails the same loads every time. Nobody watches a headless run,
// so it has no ads unless asked for: its matches play out as they did before ads came.
void InstallAdNetwork(const GameFlags& game, const engine::ApplicationOptions& options) {
    engine::SimulatedAdSettings ads = game.ads;
    if (options.headless && !game.adsGiven)
        ads = engine::SimulatedAdSettings::Off();
    ads.houseAdRussian = "Whirlwind: Город и Гавань ждут!";
    ads.houseAd = "Whirlwind: City and Harbor await!";
    if (options.seed)
        ads.seed = *options.seed;
    engine::AdNetwork::Install(std::make_unique<engine::SimulatedAdNetwork>(ads));
}

// The report joins the first arena; the session, kept across loads, brings the other flags to
// every arena the run loads.
bool InstallGameFlags(const GameFlags& flags) {
    if (flags.session.autoplay && !engine::FindObjectOfType<PlayerController>()) {
        std::fprintf(stderr, "whirlwind: --autoplay needs an arena with a player's tornado\n");
        return false;
    }
    if (!flags.report.empty() && !engine::FindObjectOfType<PlayerController>()) {
        std::fprintf(stderr, "whirlwind: --report needs an arena with a match\n");
        return false;
    }
    if (!flags.report.empty())
        engine::GameObject::Create("MatchReport").AddComponent<MatchReport>(flags.report);
    const SessionFlags& session = flags.session;
    if (session.matchSeconds <= 0 && !session.autoplay && session.uiTrace.empty() && !session.quitAtMatchEnd)
        return true;
    auto& sessionObject = engine::GameObject::Create("ArenaSession");
    engine::SceneManager::Get().DontDestroyOnLoad(sessionObject);
    sessionObject.AddComponent<ArenaSession>(flags.session);
    return true;
}

// The scenes the game registers, by name, for the help and for an unknown name.
std::string SceneList(const engine::SceneManager& scenes) {
    std::string known;
    for (const std::string& name : scenes.SceneNames())
        known += (known.empty() ? "" : ", ") + name;
    return known;
}

}  // namespace

int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    options.name = "whirlwind";
    options.title = "Whirlwind";
    bool showHelp = false;
    engine::CommandLine commandLine;
    commandLine.AddFlag("--help", "show this help and exit", [&] { showHelp = true; });
    options.AddTo(commandLine);
    GameFlags game;
    game.AddTo(commandLine);

    if (const std::string error = commandLine.Parse(argc, argv); !error.empty()) {
        std::fprintf(stderr, "whirlwind: %s\n", error.c_str());
        return kUsageError;
    }
    if (showHelp) {
        std::fputs(commandLine.Help("whirlwind").c_str(), stdout);
        engine::SceneManager scenes;
        scenes::RegisterAll(scenes);
        std::printf("\nScenes for --scene: %s (the default is Menu; City with --autoplay or --report)\n",
                    SceneList(scenes).c_str());
        return 0;
    }
    // A player starts in the main menu; the autopilot and a match report need a match at once.
    if (options.scene.empty())
        options.scene = game.session.autoplay || !game.report.empty() ? "City" : "Menu";
    // A report that cannot be written is said now, not after a whole match.
    if (!game.report.empty() && !std::ofstream(game.report, std::ios::app)) {
        std::fprintf(stderr, "whirlwind: cannot write the report to %s (%s)\n", game.report.c_str(),
                     std::strerror(errno));
        return kUsageError;
    }
    if (!options.screenshot.empty()) {
        if (options.headless) {
            std::fprintf(stderr, "whirlwind: --screenshot draws frames and cannot be combined with --headless\n");
            return kUsageError;
        }
        if (options.frames == 0)
            options.frames = kScreenshotFrames;
        if (options.fixedDeltaTime <= 0)
            options.fixedDeltaTime = 1.f / 60.f;  // the same picture on every run
    }
    bool playUntilMatchEnds = false;
    if (options.headless && options.frames == 0) {
        if (game.report.empty() && !game.session.autoplay) {
            std::fprintf(stderr,
                         "whirlwind: --headless needs --frames N (or --autoplay or --report FILE to play one "
                         "match)\n");
            return kUsageError;
        }
        options.frames = kReportFrameLimit;
        playUntilMatchEnds = true;
        game.session.quitAtMatchEnd = game.report.empty();  // a report ends the run itself
    }
    engine::Log::SetVerbose(options.verbose);
    if (!options.dataDir.empty())
        engine::DataDirectory::SetOverride(options.dataDir);

    engine::Application application(options);
    // An arena's navigation mesh is baked once and then loaded from the user's cache folder.
    engine::NavMesh::UseCache(engine::DataDirectory::CacheFolder());
    InstallAdNetwork(game, options);
    scenes::RegisterAll(application.Scenes());
    if (!application.Scenes().HasScene(options.scene)) {
        std::fprintf(stderr, "whirlwind: unknown scene '%s' (scenes: %s)\n", options.scene.c_str(),
                     SceneList(application.Scenes()).c_str());
        return kUsageError;
    }
    if (!options.headless && !StartRendering(application))
        return kNoDisplay;
    engine::RenderSystem::SkipVisualsWithoutGpu(options.headless);
    engine::UiServices::Install(application);
    engine::AudioSystem::Install(application);
    application.Scenes().LoadSceneNow(options.scene);
    if (!InstallGameFlags(game))
        return kUsageError;
    int exitCode = application.Run();
    if (auto* report = engine::FindObjectOfType<MatchReport>(); report && !report->WriteIfPending())
        exitCode = 1;
    if (playUntilMatchEnds && !application.QuitRequested()) {
        std::fprintf(stderr, "whirlwind: the match did not end within %ld frames\n", options.frames);
        return 1;
    }
    return exitCode;
}
