// What the simulation benchmarks share: a quiet headless application with a fixed frame time
// and a seed, so that two runs simulate the same frames.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cstdint>

namespace bench {

inline engine::ApplicationOptions HeadlessOptions(std::uint64_t seed = 1) {
    engine::Log::SetVerbose(false);
    engine::ApplicationOptions options;
    options.headless = true;
    options.fixedDeltaTime = 1.f / 60.f;
    options.seed = seed;
    return options;
}

// Registers an empty scene named "Bench" and loads it.
inline void LoadEmptyScene(engine::Application& application) {
    application.Scenes().RegisterScene("Bench", [](engine::Scene&) {});
    application.Scenes().LoadSceneNow("Bench");
}

}  // namespace bench
