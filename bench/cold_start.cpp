// Cold start: the release game started in a real window under a private Xvfb
// (`whirlwind --scene City --frames 1`), timed from spawning the process to the line the game
// writes once its first frame is presented, and to the process's exit (teardown included, as
// figures of the whole process were taken before). Baselines in the same run: this program
// itself, started as a child, opening a plain GL 3.3 window that clears once, and one asking the
// window for 4× multisampling. Each figure is the median of several starts after one discarded
// start, first with Mesa's disk shader cache warm (a private cache folder the discarded start
// fills), then with it disabled (MESA_SHADER_CACHE_DISABLE=true: a first start after an install
// or a driver update).
#include "support/Xvfb.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kStarts = 7;  // measured starts per figure, after one discarded
constexpr std::string_view kShownLine = "window: first frame shown";
const char* const kBaselineFlag = "--window-only";

struct StartFigures {
    double firstFrameMs = 0;  // median, spawn to the first frame presented
    double exitMs = 0;        // median, spawn to the process's exit
};
std::map<std::string, StartFigures> figures;  // by "Game/warm", "PlainWindow/cold", ...

std::string display;
std::filesystem::path scratch;  // the game's data folder and Mesa's shader cache

// A baseline child: an SDL window with a GL 3.3 core context, as the game asks for it, with
// `samples` per pixel in the window itself; one clear, one swap, the game's line, exit.
int OpenWindowOnly(int samples) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window = SDL_CreateWindow("Whirlwind", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return 1;
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "[info] %.*s\n", static_cast<int>(kShownLine.size()), kShownLine.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct Start {
    bool shown = false;
    double firstFrameMs = 0, exitMs = 0;
    int exitCode = -1;
};

// Spawns `arguments` with the environment plus `extra`, timing the shown line on its stderr.
Start Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view line(*entry);
        const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            return line.substr(0, line.find('=') + 1) == std::string_view(e).substr(0, e.find('=') + 1);
        });
        if (!replaced)
            environment.emplace_back(line);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Start start;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return start;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = -1;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return start;
    }
    const auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    };
    std::string output;
    char buffer[4096];
    for (;;) {
        pollfd entry{fds[0], POLLIN, 0};
        if (poll(&entry, 1, 30000) <= 0)
            break;
        const ssize_t count = read(fds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(count));
        if (!start.shown && output.find(kShownLine) != std::string::npos) {
            start.shown = true;
            start.firstFrameMs = since();
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    start.exitMs = since();
    start.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!start.shown || start.exitCode != 0)
        std::fprintf(stderr, "bench_cold_start: %s did not show a frame (exit %d):\n%s\n", arguments[0].c_str(),
                     start.exitCode, output.c_str());
    return start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// range(0): 1 = the game, 0 = a plain window, 4 = a window multisampled 4×; range(1): 1 = the
// shader cache disabled.
void BM_ColdStart(benchmark::State& state, const char* name) {
    const bool game = state.range(0) == 1;
    const bool cacheDisabled = state.range(1) == 1;
    // BENCH_GAME names another build of the game, to compare two in one sitting.
    const char* other = std::getenv("BENCH_GAME");
    const std::string gamePath = other && *other ? other : WHIRLWIND_GAME;
    const std::vector<std::string> arguments =
        game ? std::vector<std::string>{gamePath, "--scene",   "City",       "--frames",
                                        "1",      "--verbose", "--data-dir", (scratch / "data").string()}
             : std::vector<std::string>{std::filesystem::read_symlink("/proc/self/exe").string(), kBaselineFlag,
                                        std::to_string(state.range(0))};
    const std::vector<std::string> extra = {
        "DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "MESA_SHADER_CACHE_DIR=" + (scratch / "mesa").string(),
        std::string("MESA_SHADER_CACHE_DISABLE=") + (cacheDisabled ? "true" : "false")};
    Spawn(arguments, extra);  // discarded: fills the caches
    std::vector<double> firstFrames, exits;
    for (auto _ : state) {
        const Start start = Spawn(arguments, extra);
        if (!start.shown) {
            state.SkipWithError("no frame shown");
            return;
        }
        firstFrames.push_back(start.firstFrameMs);
        exits.push_back(start.exitMs);
        state.SetIterationTime(start.firstFrameMs / 1e3);
    }
    StartFigures& f = figures[std::string(name) + (cacheDisabled ? "/cold" : "/warm")];
    f.firstFrameMs = Median(firstFrames);
    f.exitMs = Median(exits);
    state.counters["first_frame_ms"] = f.firstFrameMs;
    state.counters["exit_ms"] = f.exitMs;
}

void PrintSummary() {
    std::printf("\nspawn to the first frame shown, and to the exit (teardown included); median of %d starts\n",
                kStarts);
    std::printf("%-22s %14s %14s %16s\n", "start", "first frame", "exit", "first / plain");
    for (const char* cache : {"warm", "cold"}) {
        const double plain = figures[std::string("PlainWindow/") + cache].firstFrameMs;
        for (const char* name : {"PlainWindow", "MultisampledWindow", "Game"}) {
            const std::string key = std::string(name) + "/" + cache;
            const auto found = figures.find(key);
            if (found == figures.end() || found->second.firstFrameMs <= 0)
                continue;
            std::printf("%-22s %11.0f ms %11.0f ms %16.2f\n", key.c_str(), found->second.firstFrameMs,
                        found->second.exitMs, plain > 0 ? found->second.firstFrameMs / plain : 0.0);
        }
    }
    std::printf("(warm: Mesa's disk shader cache filled by a discarded start; cold: MESA_SHADER_CACHE_DISABLE=true)\n");
}

}  // namespace

BENCHMARK_CAPTURE(BM_ColdStart, PlainWindow, "PlainWindow")
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(kStarts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStart, MultisampledWindow, "MultisampledWindow")
    ->Args({4, 0})
    ->Iterations(kStarts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStart, Game, "Game")
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(kStarts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == kBaselineFlag)
        return OpenWindowOnly(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    testing_support::Xvfb xvfb;
    if (!xvfb.Started()) {
        std::fprintf(stderr, "bench_cold_start: %s\n", xvfb.Error().c_str());
        return 1;
    }
    display = xvfb.Display();
    scratch = std::filesystem::temp_directory_path() / ("whirlwind-bench-cold-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    std::filesystem::remove_all(scratch);
    return 0;
}
