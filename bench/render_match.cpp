// Frame cost of real matches on the software GL driver: a seeded autopilot match in the City and
// in the Harbor, rendered offscreen at 540×960 with llvmpipe limited to 4 threads, at the start,
// mid-match (60 s in) and zoomed out with the player's tornado at the top level. Reports the
// median and the 99th percentile frame time of each phase and their ratio to a clear-only frame
// of the same size measured in the same run (before and after the matches, as the machine's load
// drifts), the draw calls and triangles per frame, and the first frame and the worst frame after
// it of a freshly loaded arena.
#include "bench/BenchApplication.h"
#include "control/Autopilot.h"
#include "control/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiServices.h"
#include "match/GameManager.h"
#include "match/Singleton.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kSeed = 7;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMeasuredFrames = 180;    // 3 s of play per phase
constexpr int kMidMatchFrames = 3600;   // 60 s: half of a 2-minute match
constexpr int kZoomSettleFrames = 150;  // the camera eases out to the top level's offset
const char* const kArenas[] = {"City", "Harbor"};
const char* const kPhases[] = {"start", "mid", "top"};

struct PhaseFigures {
    double medianMs = 0;
    double p99Ms = 0;
    double drawCalls = 0;
    double triangles = 0;
    double meshesDrawn = 0;   // mesh renderers inside the view, per frame
    double meshesCulled = 0;  // mesh renderers culled by the view, per frame
    double firstFrameMs = 0;
    double worstAfterFirstMs = 0;
};
std::map<std::string, PhaseFigures> figures;  // by "City/start", "ClearOnly/before", ...

double RenderOneFrame() {
    const auto begin = std::chrono::steady_clock::now();
    engine::Application::Get().RunFrame();
    glFinish();  // count llvmpipe's work, not only the submission
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Simulates frames at the cost of a near-empty picture: the camera's far plane is pulled in to
// its near plane, so every mesh is culled, while what the game computes (screen points of the
// tags and arrows included, which do not depend on the far plane) stays the same.
void FastForward(int frames) {
    engine::Camera* camera = engine::Camera::main();
    const float far = camera ? camera->farClipPlane : 0;
    if (camera)
        camera->farClipPlane = camera->nearClipPlane + 0.01f;
    for (int i = 0; i < frames; ++i)
        engine::Application::Get().RunFrame();
    if (camera)
        camera->farClipPlane = far;
}

void LevelUpToTheTop(PlayerController& player) {
    const auto& levels = Singleton<GameManager>::Instance().sizeLevelsOffset;
    while (player.lvl <= static_cast<int>(levels.size())) {  // the last entry leads to the top level
        const int before = player.lvl;
        player.UpdateSize();
        if (player.lvl == before)
            break;
    }
}

void Measure(benchmark::State& state, const std::string& name, double firstFrameMs) {
    std::vector<double> frames;
    double drawCalls = 0;
    double triangles = 0;
    double drawn = 0;
    double culled = 0;
    for (auto _ : state) {
        const double ms = RenderOneFrame();
        state.SetIterationTime(ms / 1e3);
        frames.push_back(ms);
        const auto& stats = engine::RenderSystem::Get().LastFrameStats();
        drawCalls += stats.drawCalls;
        triangles += static_cast<double>(stats.triangles);
        drawn += stats.visibleMeshes;
        culled += stats.culledMeshes;
    }
    PhaseFigures& phase = figures[name];
    phase.medianMs = Percentile(frames, 0.5);
    phase.p99Ms = Percentile(frames, 0.99);
    phase.drawCalls = drawCalls / static_cast<double>(frames.size());
    phase.triangles = triangles / static_cast<double>(frames.size());
    phase.meshesDrawn = drawn / static_cast<double>(frames.size());
    phase.meshesCulled = culled / static_cast<double>(frames.size());
    if (firstFrameMs > 0) {
        phase.firstFrameMs = firstFrameMs;
        phase.worstAfterFirstMs = *std::max_element(frames.begin(), frames.end());
        state.counters["first_frame_ms"] = firstFrameMs;
        state.counters["worst_after_first_ms"] = phase.worstAfterFirstMs;
    }
    state.counters["median_ms"] = phase.medianMs;
    state.counters["p99_ms"] = phase.p99Ms;
    state.counters["draw_calls"] = phase.drawCalls;
    state.counters["triangles"] = phase.triangles;
    state.counters["meshes_drawn"] = phase.meshesDrawn;
    state.counters["meshes_culled"] = phase.meshesCulled;
}

void BM_ClearOnly(benchmark::State& state) {
    engine::Application::Get().Scenes().LoadSceneNow("Clear");
    RenderOneFrame();
    Measure(state, state.range(0) == 0 ? "ClearOnly/before" : "ClearOnly/after", 0);
}

void BM_Match(benchmark::State& state) {
    const std::string arena = kArenas[state.range(0)];
    const std::string phase = kPhases[state.range(1)];
    engine::Application& app = engine::Application::Get();
    // Every phase replays the same match of its arena, whichever phases ran before it in this
    // process: a run of only the top level measures the same frames as a run of all.
    engine::Random::Seed(kSeed);
    app.Scenes().LoadSceneNow(arena);
    auto* player = engine::FindObjectOfType<PlayerController>();
    if (!player) {
        state.SkipWithError("the arena has no player's tornado");
        return;
    }
    player->gameObject().AddComponent<Autopilot>();
    double firstFrameMs = 0;
    if (phase == "start") {
        firstFrameMs = RenderOneFrame();
    } else if (phase == "mid") {
        FastForward(kMidMatchFrames);
        RenderOneFrame();
    } else {
        RenderOneFrame();  // the player's start sets its camera up
        LevelUpToTheTop(*player);
        state.counters["level"] = player->lvl;
        FastForward(kZoomSettleFrames);
        RenderOneFrame();
    }
    Measure(state, arena + "/" + phase, firstFrameMs);
}

BENCHMARK(BM_ClearOnly)->Arg(0)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Match)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOnly)->Arg(1)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintSummary() {
    const double before = figures["ClearOnly/before"].medianMs;
    const double after = figures["ClearOnly/after"].medianMs;
    const double clear = before > 0 && after > 0 ? (before + after) / 2 : std::max(before, after);
    std::printf("\nclear-only frame at %dx%d: median %.2f ms before the matches, %.2f ms after (baseline %.2f ms)\n",
                kWidth, kHeight, before, after, clear);
    std::printf("%-14s %9s %9s %8s %8s %9s %6s %10s %7s %7s\n", "phase", "median", "p99", "med/clr", "p99/med",
                "fps(med)", "calls", "triangles", "drawn", "culled");
    for (const char* arena : kArenas)
        for (const char* phase : kPhases) {
            const std::string name = std::string(arena) + "/" + phase;
            const PhaseFigures& f = figures[name];
            if (f.medianMs <= 0 || clear <= 0)
                continue;
            std::printf("%-14s %6.2f ms %6.2f ms %8.1f %8.2f %9.0f %6.0f %10.0f %7.0f %7.0f\n", name.c_str(),
                        f.medianMs, f.p99Ms, f.medianMs / clear, f.p99Ms / f.medianMs, 1e3 / f.medianMs, f.drawCalls,
                        f.triangles, f.meshesDrawn, f.meshesCulled);
            if (f.firstFrameMs > 0)
                std::printf("%-14s first frame %.1f ms, worst frame after it %.1f ms\n", "", f.firstFrameMs,
                            f.worstAfterFirstMs);
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("LP_NUM_THREADS", "4", 0);  // llvmpipe's rasteriser threads, as on a 4-core laptop
    const auto data = std::filesystem::temp_directory_path() / "whirlwind-bench-render-match";
    std::filesystem::create_directories(data);
    engine::DataDirectory::SetOverride(data);

    engine::ApplicationOptions options = bench::HeadlessOptions(kSeed);
    options.headless = false;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    engine::Application app(options);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.paced = false;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "bench_render_match: no window (%s)\n", error.c_str());
        return 1;
    }
    auto renderer = engine::GlRenderer::Create(settings.multisamples, error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render_match: no GL renderer (%s)\n", error.c_str());
        return 1;
    }
    std::printf("GL: %s, %s driver, LP_NUM_THREADS=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                SDL_GetCurrentVideoDriver(), std::getenv("LP_NUM_THREADS"));
    engine::Window* shownIn = window.get();
    app.AddSystem(std::make_unique<engine::RenderSystem>(shownIn, std::move(renderer)));
    app.AddSystem(std::move(window));
    engine::UiServices::Install(app);
    scenes::RegisterAll(app.Scenes());
    app.Scenes().RegisterScene("Clear", [](engine::Scene&) {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
    });

    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
