// Sanitizer settings for the programs the tests start (the game, Xvfb, xdotool): set once when
// the test binary starts, inherited by every child. Leaks inside SDL, D-Bus and Mesa are
// suppressed (tests/lsan.supp). Mesa also unloads its software GL driver before the game
// exits, and what the driver still held then reads as a leak from a library LeakSanitizer can
// no longer name; a preloaded driver is never unloaded, so that noise goes away too.
#include <cstdlib>
#include <filesystem>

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
