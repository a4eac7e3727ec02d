// Frame cost of the GL renderer: 5,000 instanced meshes and 2,000 particles against a frame
// that only clears, in one run, at 1280×720: once with cubes (one draw call) and once with a
// mix of five city props (one draw call per kind, ~100 triangles each). Runs in a real window when a
// display is set (Xvfb), else through SDL's offscreen driver; prints the ratio, draw calls and
// triangles per frame at the end.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "scenes/PropMeshes.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Load lays these out by index, 100 to a row, so 5,000 gives 50 full rows. Another count changes
// how deep the field is, and with it how far the last props stand from the camera.
constexpr int kMeshes = 5000;
constexpr int kParticles = 2000;

// Shared by all three scenes, so the clear-only baseline and the loaded frames are drawn from the
// same viewpoint.
void Camera() {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().position({0, 30, -60});
    camera.transform().LookAt({0, 0, 40});
    // The far corner props, near x = -110, z = 127, are about 219 units from the camera, so 400
    // keeps the whole grid in front of the far plane.
    camera.AddComponent<engine::Camera>().farClipPlane = 400;
}

// A 100 × 50 grid of props in view, and one particle system kept at 2,000 live particles.
void Load(const std::vector<scenes::PropMesh>& kinds) {
    Camera();
    for (int i = 0; i < kMeshes; ++i) {
        // Kinds are dealt out in turn: five kinds give 1,000 props of each, and a single kind
        // gives index 0 every time. The list must not be empty, as the remainder would then divide
        // by zero.
        const scenes::PropMesh kind = kinds[i % kinds.size()];
        engine::GameObject& prop = engine::GameObject::Create("Prop");
        // The integer remainder picks the column and the integer quotient the row: i = 250 is
        // column 50, row 2, so x = 0 and z = 5.2.
        prop.transform().position({(i % 100 - 50) * 2.2f, 0, (i / 100) * 2.6f});
        prop.transform().localScale(engine::Vec3(kind == scenes::PropMesh::House ? 0.2f : 0.6f));
        // The red channel cycles through 0.6, 0.8 and 1.0, so neighbours of one kind still differ
        // in colour while sharing a mesh.
        prop.AddComponent<engine::MeshRenderer>(scenes::PropMeshes::Get(kind),
                                                engine::Vec4(0.6f + 0.4f * (i % 3) / 2, 0.7f, 0.8f, 1));
    }
    engine::GameObject& storm = engine::GameObject::Create("Storm");
    storm.transform().position({0, 0, 20});
    storm.transform().localScale(engine::Vec3(3));
    auto& particles = storm.AddComponent<engine::ParticleSystem>();
    // 2,000 a second living 1.5 s would come to 3,000, above the cap of 2,000, so the cap sets the
    // load and not the emission rate.
    particles.emissionRate = 2000;
    particles.startLifetime = 1.5f;
    particles.variation = 0;
    particles.maxParticles = kParticles;
    particles.prewarm = true;
}

// Keyed by benchmark function name, such as "BM_ClearOnly", whereas frameStats is keyed by scene
// name; main pairs the two.
std::map<std::string, double> frameNanoseconds;
std::map<std::string, engine::FrameStats> frameStats;

void RunFrames(benchmark::State& state, const char* scene) {
    engine::Application& app = engine::Application::Get();
    // The library may call a benchmark several times while it settles on an iteration count, so a
    // scene that is already active is kept and not rebuilt.
    if (app.Scenes().ActiveSceneName() != scene)
        app.Scenes().LoadSceneNow(scene);
    app.RunFrame();  // uploads, first-use costs
    for (auto _ : state) {
        app.RunFrame();
        glFinish();  // count the GPU's (llvmpipe's) work, not only the submission
    }
    // These figures describe the last frame drawn, not an average over the loop, and a later call
    // for the same scene replaces them.
    const auto& stats = engine::RenderSystem::Get().LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = stats.particles;
    frameStats[scene] = stats;
}

void BM_ClearOnly(benchmark::State& state) {
    RunFrames(state, "Clear");
}
void BM_Cubes5000Particles2000(benchmark::State& state) {
    RunFrames(state, "Cubes");
}
void BM_CityProps5000Particles2000(benchmark::State& state) {
    RunFrames(state, "CityProps");
}
// The macros only register the functions before main starts; the bodies run from
// RunSpecifiedBenchmarks, once the application, its systems and its scenes exist.
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Cubes5000Particles2000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_CityProps5000Particles2000)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps each benchmark's time per frame for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // "BM_ClearOnly/min_time:2.000" is cut to "BM_ClearOnly"; a name without a slash is kept
        // whole. The factor 1e6 relies on every benchmark here reporting in milliseconds.
        for (const Run& run : runs)  // names carry a "/min_time:…" suffix
            frameNanoseconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                run.GetAdjustedRealTime() * 1e6;  // ms → ns
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::ApplicationOptions options;
    options.windowWidth = 1280;
    options.windowHeight = 720;
    options.fixedDeltaTime = 1.f / 60.f;
    options.seed = 1;
    engine::Application app(options);
    // The hint has to be set before the window is opened, since SDL picks its video driver when
    // video starts.
    if (!engine::Window::HasDisplay())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.paced = false;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "bench_render: no window (%s)\n", error.c_str());
        return 1;
    }
    auto renderer = engine::GlRenderer::Create(settings.multisamples, error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render: no GL renderer (%s)\n", error.c_str());
        return 1;
    }
    std::printf("GL: %s, %s driver\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                SDL_GetCurrentVideoDriver());
    // The address is taken before ownership of the window moves to the application below, which
    // leaves the local pointer null.
    engine::Window* shownIn = window.get();
    app.AddSystem(std::make_unique<engine::RenderSystem>(shownIn, std::move(renderer)));
    app.AddSystem(std::move(window));
    app.Scenes().RegisterScene("Clear", [](engine::Scene&) { Camera(); });
    app.Scenes().RegisterScene("Cubes", [](engine::Scene&) { Load({scenes::PropMesh::Box}); });
    app.Scenes().RegisterScene("CityProps", [](engine::Scene&) {
        Load({scenes::PropMesh::Box, scenes::PropMesh::Car, scenes::PropMesh::Tree, scenes::PropMesh::House,
              scenes::PropMesh::LampPost});
    });

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, so the lookup yields 0 and the check in the
    // loop drops the line instead of dividing by zero.
    const double clear = frameNanoseconds["BM_ClearOnly"];
    std::printf("\n");
    for (const auto& [scene, benchmarkName] :
         {std::pair{"Cubes", "BM_Cubes5000Particles2000"}, std::pair{"CityProps", "BM_CityProps5000Particles2000"}}) {
        const double load = frameNanoseconds[benchmarkName];
        const engine::FrameStats& stats = frameStats[scene];
        // Times are in nanoseconds: a load of 5,000,000 prints as 5.00 ms and 200 fps, and against
        // a clear of 500,000 the ratio is 10.0.
        if (clear > 0 && load > 0)
            std::printf(
                "%s: %d meshes + %d particles at 1280x720: %.2f ms per frame (%.0f fps) against %.3f ms "
                "for a clear-only frame, ratio %.1f; %d draw calls, %ld triangles, %d particles drawn\n",
                scene, kMeshes, kParticles, load / 1e6, 1e9 / load, clear / 1e6, load / clear, stats.drawCalls,
                stats.triangles, stats.particles);
    }
    benchmark::Shutdown();
    return 0;
}
