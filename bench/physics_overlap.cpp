// Sphere queries over N random boxes in a 400×400 area, 50 queries (radius 3–15) per frame, with
// every box still and with 1 % of them moving each frame. Our broadphase (through the engine's
// own Physics::OverlapSphere) against a brute-force scan of every collider and against Bullet's
// dynamic AABB tree (btDbvtBroadphase), all three over the same colliders in the same run.
// Before timing, all three must give the same hits; the run aborts if they do not.
#include "bench/BenchApplication.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Collider;
using engine::Vec3;

constexpr int kQueriesPerFrame = 50;
constexpr float kHalfArea = 200;  // the boxes fill [-200, 200] in x and z

struct Query {
    Vec3 centre;
    float radius;
};

btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Collects the candidate indices Bullet's tree reports for an AABB.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<int>* candidates = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        candidates->push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(proxy->m_clientObject)));
        return true;
    }
};

// One set of N boxes as engine colliders, mirrored into a flat shape array (brute force) and
// into Bullet's tree. Only one set lives at a time: the engine has one physics world.
class Scenario {
public:
    static Scenario& For(int boxes) {
        static std::unique_ptr<Scenario> current;
        if (!current || current->count != boxes) {
            current.reset();
            current = std::make_unique<Scenario>(boxes);
        }
        return *current;
    }

    explicit Scenario(int boxes) : count(boxes), rng(static_cast<unsigned>(boxes)) {
        engine::SceneManager::Get().LoadSceneNow("Bench");  // drops the previous set
        for (int i = 0; i < boxes; ++i) {
            engine::GameObject& object = engine::GameObject::Create("box");
            object.transform().position(
                {Uniform(-kHalfArea, kHalfArea), Uniform(0, 2), Uniform(-kHalfArea, kHalfArea)});
            object.transform().rotation(engine::AngleAxis(Uniform(0, 360), engine::kUp));
            const Vec3 size{Uniform(0.5f, 4), Uniform(0.5f, 4), Uniform(0.5f, 4)};
            colliders.push_back(&object.AddComponent<engine::BoxCollider>(Vec3(0), size));
        }
        shapes.resize(colliders.size());
        tree = std::make_unique<btDbvtBroadphase>();
        tree->m_deferedcollide = true;  // queries only: no pair finding on insert or move
        for (size_t i = 0; i < colliders.size(); ++i) {
            shapes[i] = colliders[i]->worldShape();
            const engine::Aabb bounds = shapes[i].Bounds();
            proxies.push_back(tree->createProxy(ToBullet(bounds.min), ToBullet(bounds.max), BOX_SHAPE_PROXYTYPE,
                                                reinterpret_cast<void*>(static_cast<std::intptr_t>(i)), 1, -1,
                                                nullptr));
        }
        // The tree stays as its inserts built it. Bullet's optimize() (a rebuild from the top)
        // made its queries on these flat, scattered boxes a quarter slower, and moving boxes
        // (the moving variant, and Resync after it) rebuild it by inserts anyway: with it, the
        // still runs compared against a different tree depending on what ran before them.
        for (int i = 0; i < 1000 * kQueriesPerFrame; ++i)
            queries.push_back(
                {{Uniform(-kHalfArea, kHalfArea), Uniform(0, 3), Uniform(-kHalfArea, kHalfArea)}, Uniform(3, 15)});
        CheckAgreement("still boxes");
    }

    ~Scenario() {
        for (btBroadphaseProxy* proxy : proxies)
            tree->destroyProxy(proxy, nullptr);
    }

    // One frame's queries through each candidate; returns the number of hits so nothing is elided.
    size_t FrameGrid() {
        size_t total = 0;
        for (int q = 0; q < kQueriesPerFrame; ++q) {
            const Query& query = NextQuery();
            total += static_cast<size_t>(engine::Physics::OverlapSphereNonAlloc(query.centre, query.radius, hits));
        }
        return total;
    }
    size_t FrameBrute() {
        size_t total = 0;
        for (int q = 0; q < kQueriesPerFrame; ++q)
            total += Brute(NextQuery()).size();
        return total;
    }
    size_t FrameBullet() {
        size_t total = 0;
        for (int q = 0; q < kQueriesPerFrame; ++q)
            total += Bullet(NextQuery()).size();
        return total;
    }

    // Moves the next 1 % of the boxes by up to a unit; the engine hears of it by itself, the
    // two mirrors are told which boxes moved.
    enum class Mirror { None, Brute, Bullet };
    void MoveSome(Mirror mirror) {
        const int moving = std::max(1, count / 100);
        for (int m = 0; m < moving; ++m) {
            const size_t i = static_cast<size_t>(moveCursor++ % count);
            engine::Transform& transform = colliders[i]->transform();
            Vec3 position = transform.position() + Vec3(Uniform(-1, 1), 0, Uniform(-1, 1));
            position.x = std::clamp(position.x, -kHalfArea, kHalfArea);
            position.z = std::clamp(position.z, -kHalfArea, kHalfArea);
            transform.position(position);
            if (mirror == Mirror::Brute) {
                shapes[i] = colliders[i]->worldShape();
            } else if (mirror == Mirror::Bullet) {
                shapes[i] = colliders[i]->worldShape();
                const engine::Aabb bounds = shapes[i].Bounds();
                tree->setAabb(proxies[i], ToBullet(bounds.min), ToBullet(bounds.max), nullptr);
            }
        }
    }

    // Brings both mirrors up to date after a run that moved boxes for another candidate.
    void Resync() {
        for (size_t i = 0; i < colliders.size(); ++i) {
            shapes[i] = colliders[i]->worldShape();
            const engine::Aabb bounds = shapes[i].Bounds();
            tree->setAabb(proxies[i], ToBullet(bounds.min), ToBullet(bounds.max), nullptr);
        }
    }

    void CheckAgreement(const char* what) {
        for (int q = 0; q < 300; ++q) {
            const Query& query = queries[static_cast<size_t>(q * 37) % queries.size()];
            engine::Physics::OverlapSphereNonAlloc(query.centre, query.radius, hits);
            const std::vector<Collider*> grid = hits;
            const std::vector<Collider*> brute = Brute(query);
            const std::vector<Collider*> bullet = Bullet(query);
            if (grid != brute || bullet != brute) {
                std::fprintf(stderr,
                             "physics_overlap: %d boxes, %s: the three disagree at query %d (grid %zu, brute %zu, "
                             "bullet %zu hits)\n",
                             count, what, q, grid.size(), brute.size(), bullet.size());
                std::abort();
            }
        }
    }

private:
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    // Wraps by a compare: a 64-bit division per query would be a fair share of a grid query.
    const Query& NextQuery() {
        const Query& query = queries[queryCursor];
        queryCursor = queryCursor + 1 == queries.size() ? 0 : queryCursor + 1;
        return query;
    }

    // Every collider, exact test, in creation order (which is also the order the grid reports).
    const std::vector<Collider*>& Brute(const Query& query) {
        bruteHits.clear();
        for (size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].TouchesSphere(query.centre, query.radius))
                bruteHits.push_back(colliders[i]);
        return bruteHits;
    }

    // The tree's candidates, then the same exact test, sorted into creation order.
    const std::vector<Collider*>& Bullet(const Query& query) {
        candidates.clear();
        CandidateCollector collector;
        collector.candidates = &candidates;
        tree->aabbTest(ToBullet(query.centre - Vec3(query.radius)), ToBullet(query.centre + Vec3(query.radius)),
                       collector);
        std::sort(candidates.begin(), candidates.end());
        bulletHits.clear();
        for (const int i : candidates)
            if (shapes[static_cast<size_t>(i)].TouchesSphere(query.centre, query.radius))
                bulletHits.push_back(colliders[static_cast<size_t>(i)]);
        return bulletHits;
    }

    int count;
    std::mt19937 rng;
    std::vector<Collider*> colliders;
    std::vector<engine::WorldShape> shapes;
    std::unique_ptr<btDbvtBroadphase> tree;
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<Query> queries;
    size_t queryCursor = 0;
    long moveCursor = 0;
    std::vector<Collider*> hits, bruteHits, bulletHits;
    std::vector<int> candidates;
};

enum Candidate { kGrid, kBrute, kBullet };
const char* const kNames[] = {"grid", "brute", "bullet"};

void StillBoxes(benchmark::State& state) {
    Scenario& scenario = Scenario::For(static_cast<int>(state.range(0)));
    const auto candidate = static_cast<Candidate>(state.range(1));
    scenario.Resync();
    for (auto _ : state) {
        const size_t hits = candidate == kGrid    ? scenario.FrameGrid()
                            : candidate == kBrute ? scenario.FrameBrute()
                                                  : scenario.FrameBullet();
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(kNames[candidate]);
}

void MovingBoxes(benchmark::State& state) {
    Scenario& scenario = Scenario::For(static_cast<int>(state.range(0)));
    const auto candidate = static_cast<Candidate>(state.range(1));
    scenario.Resync();
    for (int frame = 0; frame < 5; ++frame)
        scenario.MoveSome(Scenario::Mirror::Bullet);
    scenario.CheckAgreement("after moves");
    for (auto _ : state) {
        size_t hits = 0;
        if (candidate == kGrid) {
            scenario.MoveSome(Scenario::Mirror::None);
            hits = scenario.FrameGrid();
        } else if (candidate == kBrute) {
            scenario.MoveSome(Scenario::Mirror::Brute);
            hits = scenario.FrameBrute();
        } else {
            scenario.MoveSome(Scenario::Mirror::Bullet);
            hits = scenario.FrameBullet();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(kNames[candidate]);
}

void Register() {
    for (const int boxes : {1000, 10000, 100000})
        for (const int candidate : {kGrid, kBrute, kBullet}) {
            benchmark::RegisterBenchmark("StillBoxes", StillBoxes)
                ->Args({boxes, candidate})
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("MovingBoxes", MovingBoxes)
                ->Args({boxes, candidate})
                ->Unit(benchmark::kMicrosecond);
        }
}

// Keeps each run's time per frame so that the ratios can be printed at the end: the median of
// the repetitions when there are some (the machine is shared; one run alone is noisy).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;  // "StillBoxes/10000/0/grid" → µs per frame

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                microseconds[run.run_name.str() + "/" + run.report_label] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double Lookup(const RatioReporter& reporter, const std::string& variant, int boxes, int candidate) {
    const std::string key =
        variant + "/" + std::to_string(boxes) + "/" + std::to_string(candidate) + "/" + kNames[candidate];
    const auto found = reporter.microseconds.find(key);
    return found == reporter.microseconds.end() ? 0 : found->second;
}

void PrintRatios(const RatioReporter& reporter) {
    std::printf("\nphysics_overlap: µs per frame of %d sphere queries (ratios within this run)\n", kQueriesPerFrame);
    std::printf("%-12s %8s %10s %10s %10s %12s %12s\n", "variant", "boxes", "grid", "brute", "bullet", "brute/grid",
                "bullet/grid");
    for (const char* variant : {"StillBoxes", "MovingBoxes"}) {
        for (const int boxes : {1000, 10000, 100000}) {
            const double grid = Lookup(reporter, variant, boxes, kGrid);
            const double brute = Lookup(reporter, variant, boxes, kBrute);
            const double bullet = Lookup(reporter, variant, boxes, kBullet);
            if (grid <= 0)
                continue;
            std::printf("%-12s %8d %10.2f %10.2f %10.2f %11.0fx %11.1fx\n", variant, boxes, grid, brute, bullet,
                        brute / grid, bullet / grid);
        }
        const double at10k = Lookup(reporter, variant, 10000, kGrid);
        const double at100k = Lookup(reporter, variant, 100000, kGrid);
        if (at10k > 0 && at100k > 0)
            std::printf("%-12s grid time from 10k to 100k boxes: %.1fx (goal <= 15x)\n", variant, at100k / at10k);
        const double brute10k = Lookup(reporter, variant, 10000, kBrute);
        const double bullet10k = Lookup(reporter, variant, 10000, kBullet);
        if (at10k > 0 && brute10k > 0 && bullet10k > 0)
            std::printf("%-12s at 10k boxes: %.0fx brute force (goal >= 200x), %.1fx Bullet (goal >= 15x)\n", variant,
                        brute10k / at10k, bullet10k / at10k);
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Application application(bench::HeadlessOptions());
    application.Scenes().RegisterScene("Bench", [](engine::Scene&) {});

    // Three repetitions by default, reported as their median.
    std::vector<char*> arguments(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    std::string repetitions = "--benchmark_repetitions=3";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        arguments.push_back(repetitions.data());
        arguments.push_back(aggregatesOnly.data());
    }
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
