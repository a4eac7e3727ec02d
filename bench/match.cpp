// Simulated frames of the City without rendering: the default city (about 2,000 props, 10
// tornadoes) and a heavy one (10,000 props, 50 tornadoes). Reports nanoseconds per frame and
// the share of the frame taken by the absorption scans, the props' routines and navigation,
// and the peak memory of the process.
#include "bench/BenchApplication.h"
#include "control/Autopilot.h"
#include "control/PlayerController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Profiler.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/RenderSystem.h"
#include "scenes/City.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

namespace {

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void CityFrame(benchmark::State& state) {
    const int extraProps = static_cast<int>(state.range(0));
    const int bots = static_cast<int>(state.range(1));
    const auto data = std::filesystem::temp_directory_path() / "whirlwind-bench-data";
    std::filesystem::create_directories(data);
    engine::DataDirectory::SetOverride(data);

    engine::Application application(bench::HeadlessOptions(3));
    engine::RenderSystem::SkipVisualsWithoutGpu(true);  // the simulation alone, as --headless runs
    application.Scenes().RegisterScene("City", [&](engine::Scene& scene) {
        scenes::BuildCity(scene, scenes::CityOptions{extraProps, bots});
    });
    application.Scenes().LoadSceneNow("City");
    if (auto* player = engine::FindObjectOfType<PlayerController>())
        player->gameObject().AddComponent<Autopilot>();
    for (int i = 0; i < 120; ++i)  // settle: names, first targets, the joystick press
        application.RunFrame();

    engine::Profiler::Reset();
    engine::Profiler::Enable(true);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        application.RunFrame();
    const double total = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    engine::Profiler::Enable(false);

    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = total / frames;
    state.counters["scan_share"] = static_cast<double>(engine::Profiler::Nanoseconds("scan")) / total;
    // Every prop's routine and every tornado's scan resume at the end of the frame.
    const auto endOfFrame = static_cast<double>(engine::Profiler::Nanoseconds("end_of_frame_routines"));
    const auto scans = static_cast<double>(engine::Profiler::Nanoseconds("scan"));
    state.counters["prop_routines_share"] = (endOfFrame - scans) / total;
    state.counters["navigation_share"] = static_cast<double>(engine::Profiler::Nanoseconds("navigation")) / total;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

BENCHMARK(CityFrame)->Args({0, 9})->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(CityFrame)->Args({8000, 49})->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
