// Test application set-up.
#include "support/EngineFixture.h"

#include "engine/core/Log.h"

namespace testing_support {
namespace {

// Runs scenes without a window, with a fixed time per frame and a fixed random seed, so that tests
// advance by counted frames. Load must come before Step for a scene to be present.
engine::ApplicationOptions HeadlessOptions(float fixedDeltaTime, std::uint64_t seed) {
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedDeltaTime = fixedDeltaTime;
    options.seed = seed;
    return options;
}

}  // namespace

EngineFixture::EngineFixture(float fixedDeltaTime, std::uint64_t seed)
    : application(HeadlessOptions(fixedDeltaTime, seed)) {
    engine::Log::SetVerbose(false);  // info lines still reach LogCapture
}

void EngineFixture::Load(const std::string& name, engine::SceneBuilder builder) {
    Scenes().RegisterScene(name, std::move(builder));
    Scenes().LoadSceneNow(name);
}

void EngineFixture::Step(int frames) {
    // Zero or a negative count runs no frame.
    for (int i = 0; i < frames; ++i)
        application.RunFrame();
}

}  // namespace testing_support
