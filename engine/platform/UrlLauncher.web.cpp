// In the browser an address opens in a new tab, without a handle back to the game's page. The
// browser allows it shortly after a tap, which is when the game's buttons ask for it.
#include "engine/platform/UrlLauncher.h"

#include "engine/core/Log.h"

#include <emscripten/emscripten.h>

namespace engine {

bool UrlLauncher::Launch(const std::string& url) {
    // With "noopener" the browser hands back no window, so whether a blocker stopped the tab is
    // not known here.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    Log::Info("OpenUrl: opening '{}' in a new tab", url);
    return true;
}

int UrlLauncher::ReapFinished() {
    return 0;
}

}  // namespace engine
