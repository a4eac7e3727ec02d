// The settings file as a player's disk may hold it: truncated, damaged or edited by hand. The
// store must open whatever is there (moving a bad file aside), read the game's keys, and keep a
// value written afterwards, across a reopen.
#include "engine/platform/SettingsStore.h"
#include "fuzz/FileInput.h"
#include "fuzz/Harnesses.h"

namespace fuzz {

int FuzzSettingsFile(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteAlone("settings", "settings.db", data, size);
    {
        engine::SettingsStore store(file);
        // The scratch folder is writable and nobody else holds the file: whatever the file held, a
        // bad one is moved aside and a fresh store made, never a fall-back to memory.
        Require(store.IsPersistent(), "the store fell back to memory though only the file was wrong");
        for (const char* key : {"WhirlwindPlayerNamer", "WhirlwindPlayerLvl", "WhirlwindGameCount", "WhirlwindRColor",
                                "LeaderboardPlayerId"}) {
            (void)store.GetInt(key, 0);
            (void)store.GetFloat(key, 0.f);
            (void)store.GetString(key, "");
            (void)store.HasKey(key);
        }
        store.SetString("FuzzWritten", "kept");
        Require(store.GetString("FuzzWritten", "") == "kept", "a value written after opening does not read back");
        Require(store.AddInt("FuzzCount", 2, 5) == 7, "a count added after opening is wrong");
    }
    {
        engine::SettingsStore reopened(file);
        Require(reopened.GetString("FuzzWritten", "") == "kept", "a persistent write is lost at the reopen");
    }
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzSettingsFile)
