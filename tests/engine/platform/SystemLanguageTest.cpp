// The system language from the locale variables (LC_ALL over LC_MESSAGES over LANG) and the
// --lang override.
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/platform/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::SystemLanguage;
using engine::SystemLanguages;

// Checks how the system language is picked, at two levels. The table feeds the three locale
// strings straight to the choosing function, so the process environment plays no part there. The
// flag test goes the whole way: options register themselves with a command line, the line is
// parsed, an application is built from the options, and the current language is read while that
// application lives. The last test ends at the parse, which returns an empty string when it
// accepts the arguments.
TEST(SystemLanguage, FirstSetLocaleVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // The first variable that is set and not empty decides alone: "de_AT" gives Other although
    // "ru_RU" stands behind it. The language part has to match whole, so "rus" is not Russian.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},
        {nullptr, nullptr, "en_GB.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::Other},
        {"en_US.UTF-8", "de_DE", "ru_RU", SystemLanguage::English},  // LC_ALL wins
        {"", "ru_UA.UTF-8", "en_US", SystemLanguage::Russian},       // empty counts as unset
        {nullptr, "de_AT", "ru_RU", SystemLanguage::Other},
        {nullptr, nullptr, "ru", SystemLanguage::Russian},
        {nullptr, nullptr, "RU_ru", SystemLanguage::Russian},
        {nullptr, nullptr, "ru@latin", SystemLanguage::Russian},
        {nullptr, nullptr, "C", SystemLanguage::English},
        {nullptr, nullptr, "C.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "POSIX", SystemLanguage::English},
        {nullptr, nullptr, "rus", SystemLanguage::Other},
        {nullptr, nullptr, "uk_UA.UTF-8", SystemLanguage::Other},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
        {"", "", "", SystemLanguage::English},
    };
    // A dash marks a null, which would otherwise look the same as an empty string in the message.
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguages::FromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(SystemLanguage, LangFlagOverridesTheLocale) {
    // Russian in the strongest variable: English and Other below can then come from the flag
    // alone.
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    struct Case {
        const char* flag;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"en", SystemLanguage::English}, {"other", SystemLanguage::Other}, {"ru", SystemLanguage::Russian}};
    for (const Case& c : cases) {
        engine::ApplicationOptions options;
        engine::CommandLine commandLine;
        options.AddTo(commandLine);
        const char* argv[] = {"whirlwind", "--lang", c.flag};
        ASSERT_EQ(commandLine.Parse(3, argv), "");
        options.headless = true;
        engine::Application application(options);
        EXPECT_EQ(SystemLanguages::Current(), c.expected) << c.flag;
    }
    {
        engine::ApplicationOptions options;
        options.headless = true;
        engine::Application application(options);
        EXPECT_EQ(SystemLanguages::Current(), SystemLanguage::Russian) << "no flag: the locale";
    }
    // The environment belongs to the process and would carry the value into later tests.
    unsetenv("LC_ALL");
}

TEST(SystemLanguage, LangFlagRefusesOtherValues) {
    // The flag is matched exactly: "RU" is refused, although "RU_ru" passes as a locale.
    for (const char* bad : {"de", "RU", "", "english"}) {
        engine::ApplicationOptions options;
        engine::CommandLine commandLine;
        options.AddTo(commandLine);
        const char* argv[] = {"whirlwind", "--lang", bad};
        EXPECT_NE(commandLine.Parse(3, argv), "") << bad;
    }
}

}  // namespace
