// Navigation costs: baking a 200×200 city with 300 buildings (Recast, cell 0.5), and one
// DetourCrowd update per frame for 10 and 50 agents that keep walking to random destinations,
// reported per agent. The summary compares the per-agent cost of the two crowds in this run.
#include "bench/BenchApplication.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::NavMeshBox;
using engine::Vec3;

// Half the side of the square map, which is centred on the origin, so x and z run from -100 to
// 100.
constexpr float kHalfMap = 100;

// The ground is a slab one unit thick centred at y = -0.5, which puts its top at y = 0, the height
// where buildings stand and agents start.
struct City {
    std::vector<NavMeshBox> ground{{{0, -0.5f, 0}, {2 * kHalfMap, 1, 2 * kHalfMap}}};
    std::vector<NavMeshBox> buildings;

    City() {
        // The fixed seed gives the same city in every run. The braces below evaluate their draws
        // left to right, so adding or reordering a draw changes every building after it.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> place(-kHalfMap + 8, kHalfMap - 8);
        std::uniform_real_distribution<float> side(3, 12);
        std::uniform_real_distribution<float> tall(4, 30);
        for (int i = 0; i < 300; ++i) {
            const float height = tall(rng);
            NavMeshBox box{{place(rng), height / 2, place(rng)}, {side(rng), height, side(rng)}};
            // Every fifth building, 60 of the 300, is turned by up to 90 degrees, so the bake also
            // meets walls that are off the axes.
            if (i % 5 == 0)
                box.rotation = engine::AngleAxis(std::uniform_real_distribution<float>(0, 90)(rng), engine::kUp);
            buildings.push_back(box);
        }
    }
};

// Built on the first call and shared by both benchmarks, so they bake the same geometry.
const City& TheCity() {
    static const City city;
    return city;
}

void Bake(benchmark::State& state) {
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    for (auto _ : state) {
        const bool baked = engine::NavMesh::Bake(settings, TheCity().ground, TheCity().buildings);
        if (!baked) {
            state.SkipWithError("the bake failed");
            return;
        }
    }
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
}

// Steps the clock and the navigation system by hand instead of running whole application frames,
// so the time measured is that of the crowd and its path requests. The library may call this
// several times while settling the iteration count, hence the scene load and bake at the start of
// each call.
void CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::SceneManager::Get().LoadSceneNow("Bench");
    if (!engine::NavMesh::Bake({}, TheCity().ground, TheCity().buildings)) {
        state.SkipWithError("the bake failed");
        return;
    }
    // Seeded by the agent count, so repeated calls for one count begin with the same positions and
    // destinations.
    std::mt19937 rng(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> place(-kHalfMap + 2, kHalfMap - 2);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& bot = engine::GameObject::Create("bot");
        bot.transform().position({place(rng), 0, place(rng)});
        auto& agent = bot.AddComponent<engine::NavMeshAgent>();
        agent.speed = 8;
        agent.SetDestination({place(rng), 0, place(rng)});
        agents.push_back(&agent);
    }
    engine::NavigationSystem& navigation = *engine::NavigationSystem::Find();
    double realtime = 0;
    // Thirty steps, half a simulated second, run before the timer so that the agents' first path
    // requests stay out of the figure.
    for (int warm = 0; warm < 30; ++warm) {
        engine::Time::BeginFrame(1.f / 60, realtime += 1.0 / 60);
        navigation.AfterUpdate();
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.f / 60, realtime += 1.0 / 60);
        // An agent without a path gets a new random destination, which keeps the crowd moving; the
        // cost of these requests is inside the timed span.
        for (engine::NavMeshAgent* agent : agents)
            if (!agent->hasPath())
                agent->SetDestination({place(rng), 0, place(rng)});
        navigation.AfterUpdate();
    }
    // Total time over frames, then over agents: 50,000 us for 1,000 frames of 10 agents is 50 us a
    // frame and 5 us per agent.
    const double micro = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    state.counters["us_per_agent"] = micro / static_cast<double>(state.iterations()) / count;
}

// The minimum time becomes part of the run's name, "Bake/min_time:2.000", which main uses as a
// key: change both together.
BENCHMARK(Bake)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(CrowdUpdate)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;  // per iteration, in the run's unit
    std::map<std::string, double> perAgent;

    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions when there are some, else the one run.
        for (const Run& run : runs) {
            // Single runs are stored as they come, and a median arriving after them overwrites the
            // same key, because the run name carries no aggregate suffix. Other aggregates, such
            // as mean and deviation, are skipped, as are failed runs.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
                continue;
            const std::string name = run.run_name.str();
            realTime[name] = run.GetAdjustedRealTime();
            if (const auto found = run.counters.find("us_per_agent"); found != run.counters.end())
                perAgent[name] = found->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Created before any benchmark runs, since CrowdUpdate works on the current scene manager, and
    // it outlives them all.
    engine::Application application(bench::HeadlessOptions());
    bench::LoadEmptyScene(application);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nnavigation: bake of 200x200 with 300 buildings at cell 0.5: %.1f ms\n",
                reporter.realTime.count("Bake/min_time:2.000") ? reporter.realTime["Bake/min_time:2.000"] : 0.0);
    // A benchmark left out by a filter has no entry and counts as 0, which also makes the ratio
    // below print 0 instead of dividing by zero.
    const double ten = reporter.perAgent.count("CrowdUpdate/10") ? reporter.perAgent["CrowdUpdate/10"] : 0;
    const double fifty = reporter.perAgent.count("CrowdUpdate/50") ? reporter.perAgent["CrowdUpdate/50"] : 0;
    std::printf("navigation: crowd update per agent: %.2f us with 10 agents, %.2f us with 50 (50/10: %.2fx)\n", ten,
                fifty, ten > 0 ? fifty / ten : 0.0);
    benchmark::Shutdown();
    return 0;
}
