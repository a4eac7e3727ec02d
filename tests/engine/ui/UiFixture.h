// A headless application with a window size of choice and helpers to build small UI scenes:
// a canvas, images and buttons placed in reference units, pointer gestures in window pixels.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

namespace testing_support {

class UiFixture {
public:
    using Vec2 = engine::Vec2;

    explicit UiFixture(int width = 540, int height = 960) : application(Options(width, height)) {}

    engine::Application& App() { return application; }

    // Builds the scene (the canvas is made first and handed to `build`) and loads it.
    void Load(std::function<void(engine::RectTransform& canvas)> build) {
        application.Scenes().RegisterScene("Ui", [build](engine::Scene&) { build(CreateCanvas("Canvas")); });
        application.Scenes().LoadSceneNow("Ui");
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            application.RunFrame();
    }

    static engine::RectTransform& CreateCanvas(const std::string& name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        auto& rect = object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Canvas>();
        return rect;
    }

    // An element anchored at `anchor` of its parent (pivot there too), in the parent's units.
    static engine::RectTransform& Element(const std::string& name, engine::RectTransform& parent, Vec2 anchor,
                                          Vec2 size, Vec2 position = Vec2{0}) {
        engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.Place(anchor, size, position);
        return rect;
    }

    static engine::Image& AddImage(const std::string& name, engine::RectTransform& parent, Vec2 anchor, Vec2 size,
                                   Vec2 position = Vec2{0}) {
        return Element(name, parent, anchor, size, position).gameObject().AddComponent<engine::Image>();
    }

    static engine::Button& AddButton(const std::string& name, engine::RectTransform& parent, Vec2 anchor, Vec2 size,
                                     Vec2 position = Vec2{0}) {
        engine::Image& image = AddImage(name, parent, anchor, size, position);
        return image.gameObject().AddComponent<engine::Button>();
    }

    // Gestures, each step seen by the next frame.
    void Tap(Vec2 at) {
        engine::Input::InjectClick(at);
        Step();
    }
    void Press(Vec2 at) {
        engine::Input::InjectMouseMove(at);
        engine::Input::InjectMouseButton(0, true, at);
        Step();
    }
    void MoveTo(Vec2 at) {
        engine::Input::InjectMouseMove(at);
        Step();
    }
    void Release(Vec2 at) {
        engine::Input::InjectMouseButton(0, false, at);
        Step();
    }

private:
    static engine::ApplicationOptions Options(int width, int height) {
        engine::ApplicationOptions options;
        options.headless = true;
        options.fixedDeltaTime = 0.02f;
        options.seed = 1;
        options.windowWidth = width;
        options.windowHeight = height;
        return options;
    }

    engine::Application application;
};

}  // namespace testing_support
