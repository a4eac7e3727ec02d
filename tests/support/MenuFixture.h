// The game's real "Menu" and "Shop" scenes on a temporary settings store, with a stand-in
// "City" that only records that it was loaded, and a URL launcher that records every address
// the game opens. Buttons are pressed by their object names.
#pragma once

#include "engine/core/Math.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/StoreFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace testing_support {

class MenuFixture {
public:
    MenuFixture();
    ~MenuFixture();
    MenuFixture(const MenuFixture&) = delete;
    MenuFixture& operator=(const MenuFixture&) = delete;

    void Load(const std::string& scene);
    void Step(int frames = 1);
    // Steps until the active scene is `scene` or `limit` frames have passed.
    bool StepUntilScene(const std::string& scene, int limit = 600);
    std::string ActiveScene();

    // Active or not, the first by that name; "Parent/Child" finds a child of a named object.
    engine::GameObject* Find(const std::string& name) const;
    engine::Button& ButtonNamed(const std::string& name) const;
    void Press(const std::string& button);  // runs the click handlers if the button takes clicks

    // Stored values under the game's key prefix, straight from the settings store.
    void StoreInt(const std::string& name, int value);
    void StoreFloat(const std::string& name, float value);
    void StoreText(const std::string& name, const std::string& value);
    int StoredInt(const std::string& name, int defaultValue = -12345) const;
    float StoredFloat(const std::string& name, float defaultValue = -12345) const;
    std::string StoredText(const std::string& name, const std::string& defaultValue = "<none>") const;
    bool IsStored(const std::string& name) const;

    // Every address opened so far, in order (waits for the launchers to finish).
    std::vector<std::string> OpenedAddresses();

    int cityLoads = 0;

    EngineFixture& engine() { return app; }

private:
    StoreFixture store;  // before the application: the store outlives every scene
    EngineFixture app;
    TempDir launcher;
    std::filesystem::path record;
};

}  // namespace testing_support
