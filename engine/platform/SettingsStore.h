// The game's persistent typed key-value store (32-bit int, float, UTF-8 text) in SQLite. Every
// write is committed before it returns; an unreadable file never stops the game.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    // The game's store, DataDirectory::Get() / "settings.db", opened on first use.
    static SettingsStore& Shared();
    // Closes the shared store (after a --data-dir change, in tests); the next Shared() opens it
    // again. No reference taken from Shared() may be used afterwards.
    static void CloseShared();

    // Opens or creates the store at `file`. A file that is not a usable database is moved aside
    // as "<file>.bad-<time>" with its side files, and a fresh store is started from defaults. When
    // no file can be used the store keeps its values in memory until it is destroyed. An empty
    // path asks for a memory-only store. Each of these failures logs one error line.
    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one value of one type: a missing key, or one holding another type, gives the
    // default. A failed read logs one error and gives the default too.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string defaultValue) const;

    // Each write replaces the key's value and type and is durable when it returns. A failed write
    // (disk full, store locked too long) logs one error and leaves the previous value.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);  // UTF-8
    // Adds `delta` to the integer under `key` (`defaultValue` when it is missing or of another
    // type) in one step that no other instance sharing the file can split, and keeps the sum
    // within the 32-bit range. Returns the value now stored; a failed write logs one error,
    // leaves the previous value and returns it.
    int AddInt(std::string_view key, int delta, int defaultValue);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // False when the store fell back to memory: nothing written now outlives it.
    bool IsPersistent() const;
    const std::filesystem::path& File() const { return file; }

private:
    struct Connection;  // the SQLite handle and its prepared statements

    std::filesystem::path file;
    std::unique_ptr<Connection> connection;
};

}  // namespace engine
