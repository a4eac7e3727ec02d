// The device's language as the game needs it (Russian, English or another), read from the
// locale variables; the --lang flag of the application overrides it.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage { Russian, English, Other };

class SystemLanguages {
public:
    // The player's choice in the settings if made, else the --lang override of the running
    // application if set, else the process's locale.
    static SystemLanguage Current();

    // POSIX precedence: the first non-empty of LC_ALL, LC_MESSAGES, LANG names the language
    // (nullptr and "" count as unset). "C"/"POSIX" and no value at all read as English, the
    // language of the C locale's messages.
    static SystemLanguage FromLocale(const char* lcAll, const char* lcMessages, const char* lang);
    static SystemLanguage FromLocaleName(std::string_view locale);

    // "ru", "en", "other" (any case); nothing for anything else.
    static std::optional<SystemLanguage> ParseFlag(std::string_view value);
};

}  // namespace engine
