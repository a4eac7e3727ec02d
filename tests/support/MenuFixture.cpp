// The menu scenes under test.
#include "support/MenuFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "scenes/Menu.h"
#include "scenes/Shop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace testing_support {
namespace {

// Put before each name by the Store and Stored methods below, so tests pass the bare name: "Coins"
// becomes the key "WhirlwindCoins".
constexpr const char* kPrefix = "Whirlwind";

}  // namespace

MenuFixture::MenuFixture() : app(1.f / 60.f) {
    app.Scenes().RegisterScene("Menu", scenes::BuildMenu);
    app.Scenes().RegisterScene("Shop", scenes::BuildShop);
    // The lambda holds `this`, which ties the registered scene to this fixture's address.
    app.Scenes().RegisterScene("City", [this](engine::Scene&) { ++cityLoads; });
    const std::filesystem::path script = std::filesystem::path(launcher.path()) / "opener.sh";
    record = std::filesystem::path(launcher.path()) / "opened.txt";
    std::ofstream out(script);
    // The script appends its first argument as one line to the record file. Appending matters,
    // since each opened address runs the script anew and would otherwise wipe the earlier lines.
    out << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << record.string() << "\"\n";
    // Closing flushes the text and gives up the write handle; Linux can refuse to execute a file
    // that is still open for writing.
    out.close();
    // A file made by ofstream has no execute permission, so it is added here.
    chmod(script.c_str(), 0755);
    // The variable belongs to the whole process, not to this object, so the destructor has to
    // remove it again.
    setenv(engine::OpenUrl::kLauncherVariable, script.c_str(), 1);
}

MenuFixture::~MenuFixture() {
    // Waits up to 500 times 10 ms, about 5 seconds, while launchers are still reported. The folder
    // with the script and the record goes away right after this body, when the members are
    // destroyed.
    for (int i = 0; i < 500 && engine::OpenUrl::ReapFinished() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    unsetenv(engine::OpenUrl::kLauncherVariable);
}

void MenuFixture::Load(const std::string& scene) {
    app.Scenes().LoadSceneNow(scene);
    app.Step();  // starts run before the first frame
}

void MenuFixture::Step(int frames) {
    app.Step(frames);
}

// Checks before each step, so a scene that is already active costs no frame, and once more after
// the loop for a change made by the last step. At 60 frames a second the default limit of 600 is
// 10 seconds of game time.
bool MenuFixture::StepUntilScene(const std::string& scene, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (ActiveScene() == scene)
            return true;
        app.Step();
    }
    return ActiveScene() == scene;
}

std::string MenuFixture::ActiveScene() {
    return app.Scenes().ActiveSceneName();
}

engine::GameObject* MenuFixture::Find(const std::string& name) const {
    // Splits at the first slash only: "A/B/C" looks up A among all objects and hands "B/C" to its
    // transform. The part before the slash has none left, so the recursion goes one level deep.
    if (const auto slash = name.find('/'); slash != std::string::npos) {
        engine::GameObject* parent = Find(name.substr(0, slash));
        engine::Transform* child = parent ? parent->transform().Find(name.substr(slash + 1)) : nullptr;
        return child ? &child->gameObject() : nullptr;
    }
    engine::GameObject* found = nullptr;
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject& object) {
        if (object.name == name)
            found = &object;
        // Returns false once there is a match to end the walk; otherwise a later object with the
        // same name would replace the first.
        return found == nullptr;
    });
    return found;
}

engine::Button& MenuFixture::ButtonNamed(const std::string& name) const {
    engine::GameObject* object = Find(name);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // A reference cannot stand for "not found", so after logging the name this aborts the whole
    // test program, not just the current test. Use Find where the button may be missing.
    if (!button) {
        ADD_FAILURE() << "no button " << name;
        std::abort();
    }
    return *button;
}

void MenuFixture::Press(const std::string& name) {
    engine::Button& button = ButtonNamed(name);
    // Calls the click handlers directly, with no pointer position or hit test involved. A button
    // that is not interactable is skipped silently, so a test notices only by the missing effect.
    if (button.IsInteractable())
        button.onClick.Invoke();
}

void MenuFixture::StoreInt(const std::string& name, int value) {
    engine::SettingsStore::Shared().SetInt(kPrefix + name, value);
}

void MenuFixture::StoreFloat(const std::string& name, float value) {
    engine::SettingsStore::Shared().SetFloat(kPrefix + name, value);
}

void MenuFixture::StoreText(const std::string& name, const std::string& value) {
    engine::SettingsStore::Shared().SetString(kPrefix + name, value);
}

int MenuFixture::StoredInt(const std::string& name, int defaultValue) const {
    return engine::SettingsStore::Shared().GetInt(kPrefix + name, defaultValue);
}

float MenuFixture::StoredFloat(const std::string& name, float defaultValue) const {
    return engine::SettingsStore::Shared().GetFloat(kPrefix + name, defaultValue);
}

std::string MenuFixture::StoredText(const std::string& name, const std::string& defaultValue) const {
    return engine::SettingsStore::Shared().GetString(kPrefix + name, defaultValue);
}

bool MenuFixture::IsStored(const std::string& name) const {
    return engine::SettingsStore::Shared().HasKey(kPrefix + name);
}

std::vector<std::string> MenuFixture::OpenedAddresses() {
    // Launchers run as separate processes, so the record is read only after waiting for them, for
    // about 5 seconds at most. If nothing was opened the file does not exist and the list is
    // empty.
    for (int i = 0; i < 500 && engine::OpenUrl::ReapFinished() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace testing_support
