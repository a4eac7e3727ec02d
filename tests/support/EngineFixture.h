// A headless application with a fixed frame time for tests: build a scene, load it, step frames.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <functional>
#include <string>

namespace testing_support {

class EngineFixture {
public:
    explicit EngineFixture(float fixedDeltaTime = 0.02f, std::uint64_t seed = 1);

    engine::Application& App() { return application; }
    engine::SceneManager& Scenes() { return application.Scenes(); }

    // Registers `builder` under `name` and loads it at once.
    void Load(const std::string& name, engine::SceneBuilder builder);
    void Step(int frames = 1);

private:
    engine::Application application;
};

}  // namespace testing_support
