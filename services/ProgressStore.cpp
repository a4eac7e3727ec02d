// Writes under the project prefix, straight to the settings store.
#include "services/ProgressStore.h"

#include "engine/platform/SettingsStore.h"
#include "services/SaveManager.h"

namespace progress {

// Joins the project key prefix and a name, then hands the value to the shared settings store, with
// the overload picking the stored type. The prefix is read from SaveManager on each call.
void Write(std::string_view name, int value) {
    engine::SettingsStore::Shared().SetInt(SaveManager::GetKeyProject() + std::string(name), value);
}

void Write(std::string_view name, float value) {
    engine::SettingsStore::Shared().SetFloat(SaveManager::GetKeyProject() + std::string(name), value);
}

void Write(std::string_view name, const std::string& value) {
    engine::SettingsStore::Shared().SetString(SaveManager::GetKeyProject() + std::string(name), value);
}

int Add(std::string_view name, int delta, int defaultValue) {
    return engine::SettingsStore::Shared().AddInt(SaveManager::GetKeyProject() + std::string(name), delta,
                                                  defaultValue);
}

engine::Vec4 TornadoColour() {
    // Each channel falls back separately: with only "RColor" stored, green is still 0.5568 and
    // blue 0. Alpha is not read from the store.
    return {SaveManager::GetKey("RColor", 1.f), SaveManager::GetKey("GColor", 0.5568f),
            SaveManager::GetKey("BColor", 0.f), 1.f};
}

}  // namespace progress
