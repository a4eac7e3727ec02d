// Cost of the frame loop itself: 10,000 components with a per-frame step and 1,000 running
// routines, reported as nanoseconds per component per frame. The baseline later work is held to.
#include "bench/BenchApplication.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;

    engine::Routine Pulse() {
        for (;;) {
            angle += 0.5f;
            co_await engine::EndOfFrame{};
        }
    }

protected:
    void Update() override { angle += 1.f; }
};

void BuildScene(int components, int routines) {
    for (int i = 0; i < components; ++i) {
        auto& spinner = engine::GameObject::Create("spinner").AddComponent<Spinner>();
        if (i < routines)
            spinner.StartRoutine(spinner.Pulse());
    }
}

void FrameLoop(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::Application application(bench::HeadlessOptions());
    bench::LoadEmptyScene(application);
    BuildScene(components, routines);
    application.RunFrame();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        application.RunFrame();
    const double nanoseconds =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = nanoseconds / frames;
    if (components > 0)
        state.counters["ns_per_component"] = nanoseconds / frames / components;
}

// An empty scene: what a frame costs before any component.
BENCHMARK(FrameLoop)->Args({0, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameLoop)->Args({10000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameLoop)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
