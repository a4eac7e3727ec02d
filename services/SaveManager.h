// The progress store: every value the game remembers lives in the settings store under the
// project key prefix followed directly by a fixed key name. The first instance survives scene
// loads; later copies remove themselves.
#pragma once

#include "match/Singleton.h"
#include "services/KeyType.h"

#include <string>
#include <string_view>
#include <type_traits>

class SaveManager : public Singleton<SaveManager> {
public:
    KeyType enKeyType = KeyType::INTEGER;  // for the developer tools only
    bool isBanSave = false;                // when true, SetKey writes nothing
    std::string nameProject;               // the project key prefix
    std::string key;                       // developer tools' key input
    std::string value;                     // developer tools' value input

    static inline bool instanceExists = false;

    static std::string GetKeyProject();
    static int GetKey(std::string_view name, int defaultValue);
    static float GetKey(std::string_view name, float defaultValue);
    static std::string GetKey(std::string_view name, const std::string& defaultValue);
    static std::string GetKey(std::string_view name, const char* defaultValue);
    static bool HasKey(std::string_view name);
    static void DeleteKey(std::string_view name);

    template <typename T>
    static void SetKey(std::string_view name, const T& storedValue) {
        if (Instance().isBanSave)
            return;
        StoreTyped(GetKeyProject() + std::string(name), storedValue);
    }

    // Developer tools: they use this object's own prefix and ignore isBanSave.
    template <typename T>
    void EditorAddKey(std::string_view name, const T& storedValue) {
        if (StoreTyped(nameProject + std::string(name), storedValue))
            LogLine("Ключ создан");
    }
    template <typename T>
    void EditorGetKey(std::string_view name) {
        const std::string fullKey = nameProject + std::string(name);
        if (!IsStoreType<T>())
            return;
        if (!StoreHas(fullKey)) {
            LogLine("Такого ключа не существует");
            return;
        }
        if constexpr (std::is_same_v<T, int>)
            LogLine(std::to_string(ReadInt(fullKey)));
        else if constexpr (std::is_same_v<T, float>)
            LogLine(FormatFloat(ReadFloat(fullKey)));
        else
            LogLine(ReadString(fullKey));
    }
    void EditorDeleteKey(std::string_view name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Every form of text is text: std::string, a literal, a const char*, a std::string_view.
    template <typename T>
    static constexpr bool IsText() {
        return std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>;
    }
    template <typename T>
    static constexpr bool IsStoreType() {
        return std::is_same_v<T, int> || std::is_same_v<T, float> || IsText<T>();
    }

    // Stores by type; any other type stores nothing. Returns whether something was stored.
    template <typename T>
    static bool StoreTyped(const std::string& fullKey, const T& storedValue) {
        if constexpr (std::is_same_v<T, int>) {
            WriteInt(fullKey, storedValue);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(fullKey, storedValue);
        } else if constexpr (IsText<T>()) {
            if constexpr (std::is_pointer_v<T>) {
                if (storedValue == nullptr) {
                    WriteString(fullKey, std::string());  // no text is empty text
                    return true;
                }
            }
            WriteString(fullKey, std::string(std::string_view(storedValue)));
        }
        return IsStoreType<T>();
    }

    static void WriteInt(const std::string& fullKey, int storedValue);
    static void WriteFloat(const std::string& fullKey, float storedValue);
    static void WriteString(const std::string& fullKey, const std::string& storedValue);
    static int ReadInt(const std::string& fullKey);
    static float ReadFloat(const std::string& fullKey);
    static std::string ReadString(const std::string& fullKey);
    static bool StoreHas(const std::string& fullKey);
    static std::string FormatFloat(float number);
    static void LogLine(const std::string& text);

    bool keptInstance = false;  // this object set instanceExists
};
