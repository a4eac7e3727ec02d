// The player's settings: sound, music and the language of the texts. Each is stored at once
// under the project key prefix and applied at once; every scene applies the stored ones when it
// wakes, before its texts choose their language.
#pragma once

#include <cstdint>

// Stored as its number under "Language".
enum class LanguageChoice : std::int32_t { System = 0, Russian = 1, English = 2 };

class GameSettings {
public:
    static bool SoundOn();  // "SoundOn", 1 = on (the default), 0 = off
    static void SoundOn(bool on);
    static bool MusicOn();  // "MusicOn", likewise
    static void MusicOn(bool on);
    static LanguageChoice Language();  // "Language"; an unknown number reads as System
    static void Language(LanguageChoice choice);

    static void ApplyStored();

private:
    static void ApplyLanguage(LanguageChoice choice);
};
