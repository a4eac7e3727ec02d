// System language from the locale.
#include "engine/platform/SystemLanguage.h"

#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Changes ASCII letters as the C locale does. The cast to unsigned char is needed because tolower
// is undefined for a negative value, which a UTF-8 byte can be where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

SystemLanguage SystemLanguages::Current() {
    if (Application::Exists()) {
        const ApplicationOptions& options = Application::Get().Options();
        // ParseFlag gives nothing for text it does not know, so an empty or misspelt option falls
        // through to the next source.
        if (auto chosen = ParseFlag(options.chosenLang))
            return *chosen;
        if (auto flag = ParseFlag(options.lang))
            return *flag;
    }
    return FromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

SystemLanguage SystemLanguages::FromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first non-empty value decides even when it names neither known language: "de_DE" in
    // lcAll gives Other although lang says "ru_RU".
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return FromLocaleName(value);
    return SystemLanguage::English;
}

SystemLanguage SystemLanguages::FromLocaleName(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = Lower(locale);
    // "ru_RU.UTF-8" is cut at the "_" to "ru", and "C.UTF-8" at the dot to "c". Without a
    // separator the search gives npos and the whole name stays.
    const std::string language = name.substr(0, name.find_first_of("_.@-"));
    if (language == "ru")
        return SystemLanguage::Russian;
    if (language == "en" || language == "c" || language == "posix")
        return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::optional<SystemLanguage> SystemLanguages::ParseFlag(std::string_view value) {
    const std::string lower = Lower(value);
    if (lower == "ru")
        return SystemLanguage::Russian;
    if (lower == "en")
        return SystemLanguage::English;
    if (lower == "other")
        return SystemLanguage::Other;
    return std::nullopt;
}

}  // namespace engine
