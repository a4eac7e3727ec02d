// Progress store over the engine's settings store.
#include "services/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

#include <fmt/format.h>

namespace {

// Keeps one object alive across scene loads and turns short names into full keys of the shared
// settings store. The static calls take the prefix from Instance(), the Editor ones from their own
// object. The Write, Read and StoreHas helpers expect a key that already has its prefix; the
// header's templates go through them, so the header needs neither the store nor the log.
engine::SettingsStore& Store() {
    return engine::SettingsStore::Shared();
}

}  // namespace

void SaveManager::Awake() {
    // A copy returns before setting keptInstance, which is how OnDestroy tells it from the kept
    // object; otherwise a copy's end would clear the flag and a second instance could be kept.
    if (instanceExists) {
        engine::Destroy(gameObject());
        return;
    }
    instanceExists = true;
    keptInstance = true;
    // Only a root object can be kept across loads.
    if (transform().parent())
        transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(gameObject());
}

void SaveManager::OnDestroy() {
    // The kept instance goes only when the engine shuts down: the next run starts afresh.
    if (keptInstance)
        instanceExists = false;
}

std::string SaveManager::GetKeyProject() {
    return Instance().nameProject;
}

int SaveManager::GetKey(std::string_view name, int defaultValue) {
    // Nothing is put between prefix and name, so any separator has to be part of the prefix.
    return Store().GetInt(GetKeyProject() + std::string(name), defaultValue);
}

float SaveManager::GetKey(std::string_view name, float defaultValue) {
    return Store().GetFloat(GetKeyProject() + std::string(name), defaultValue);
}

std::string SaveManager::GetKey(std::string_view name, const std::string& defaultValue) {
    return Store().GetString(GetKeyProject() + std::string(name), defaultValue);
}

std::string SaveManager::GetKey(std::string_view name, const char* defaultValue) {
    // The std::string picks the overload above; passing the pointer on would call this one again
    // without end. The default must not be null.
    return GetKey(name, std::string(defaultValue));
}

bool SaveManager::HasKey(std::string_view name) {
    return Store().HasKey(GetKeyProject() + std::string(name));
}

void SaveManager::DeleteKey(std::string_view name) {
    Store().DeleteKey(GetKeyProject() + std::string(name));
}

void SaveManager::EditorDeleteKey(std::string_view name) {
    const std::string fullKey = nameProject + std::string(name);
    // Looked up first so that the log can tell a missing key from a deleted one.
    if (!Store().HasKey(fullKey)) {
        LogLine("Такого ключа не существует");
        return;
    }
    Store().DeleteKey(fullKey);
    LogLine("Ключ удалён");
}

void SaveManager::WriteInt(const std::string& fullKey, int storedValue) {
    Store().SetInt(fullKey, storedValue);
}

void SaveManager::WriteFloat(const std::string& fullKey, float storedValue) {
    Store().SetFloat(fullKey, storedValue);
}

void SaveManager::WriteString(const std::string& fullKey, const std::string& storedValue) {
    Store().SetString(fullKey, storedValue);
}

int SaveManager::ReadInt(const std::string& fullKey) {
    // EditorGetKey asks StoreHas first, so it does not show this 0 for a missing key.
    return Store().GetInt(fullKey, 0);
}

float SaveManager::ReadFloat(const std::string& fullKey) {
    return Store().GetFloat(fullKey, 0.f);
}

std::string SaveManager::ReadString(const std::string& fullKey) {
    return Store().GetString(fullKey, "");
}

bool SaveManager::StoreHas(const std::string& fullKey) {
    return Store().HasKey(fullKey);
}

std::string SaveManager::FormatFloat(float number) {
    // Gives the shortest digits that read back as the same float: 0.1 prints as 0.1, not 0.100000.
    return fmt::format("{}", number);
}

void SaveManager::LogLine(const std::string& text) {
    // Passed as an argument, so braces in a stored text are printed, not read as a format.
    engine::Log::Info("{}", text);
}
