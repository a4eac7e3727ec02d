// Sanitizer settings for the programs the tests start (the game, Xvfb, xdotool): set once when
// the test binary starts, inherited by every child. Leaks inside SDL, D-Bus and Mesa are
// suppressed (tests/lsan.supp), in the test binaries themselves too (a test that opens SDL's
// audio in-process has SDL reach D-Bus), through LeakSanitizer's hook, read when it checks. Mesa also unloads its
// software GL driver before the game exits, and what the driver still held then reads as a leak from a library
// LeakSanitizer can no longer name; a preloaded driver is never unloaded, so that noise goes away too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool childSanitizersSet = [] {
    setenv("LSAN_OPTIONS", "suppressions=" WHIRLWIND_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 0);
    const char* driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
    std::error_code error;
    if (!std::getenv("LD_PRELOAD") && std::filesystem::exists(driver, error)) {
        setenv("LD_PRELOAD", driver, 0);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);  // the driver comes before the runtime
    }
    return true;
}();
#endif

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    static const std::string list = [] {
        std::string text;
        if (std::FILE* file = std::fopen(WHIRLWIND_SOURCE_DIR "/tests/lsan.supp", "r")) {
            char buffer[512];
            for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                text.append(buffer, count);
            std::fclose(file);
        }
        return text;
    }();
    return list.c_str();
}
#endif
