// Which web addresses may be opened; UrlLauncher opens them.
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlLauncher.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// The size test has to come first: std::equal takes only the start of `text` and would read past
// its end if `text` were shorter than `prefix`.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The address as it may appear in a log line: control characters would forge lines.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return url.size() > 200 ? out + "..." : out;
}

// Returns an empty string when the authority is acceptable, else the reason. For
// "me:pw@[::1]:8080" the user part is dropped, the host becomes "::1" and the port ":8080".
std::string CheckHost(std::string_view authority) {
    // Cut before the colon search, or the colon in "me:pw@host" would be taken for the start of a
    // port.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos)
            return "an unclosed IPv6 host";
        // The port keeps its leading colon until the digit check, so "[::1]x" can be told from
        // "[::1]:80".
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':')
            return "text after the IPv6 host";
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty())
        return "no host";
    if (!port.empty()) {
        port.remove_prefix(1);
        // A bare colon, as in "host:", passes, because all_of is true for an empty range.
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "a port that is not a number";
    }
    return {};
}

class Reaper : public FrameSystem {
public:
    void EndFrame() override { OpenUrl::ReapFinished(); }
};

}  // namespace

std::string OpenUrl::Check(std::string_view url) {
    // The cast keeps UTF-8 bytes from 0x80 up out of this test where char is signed and they would
    // be negative.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "whitespace or a control character";
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    const std::string_view afterScheme = url.substr(rest);
    return CheckHost(afterScheme.substr(0, afterScheme.find_first_of("/?#")));
}

bool OpenUrl::Open(std::string_view url) {
    if (const std::string why = Check(url); !why.empty()) {
        Log::Error("OpenUrl: refused '{}': {}", Printable(url), why);
        return false;
    }
    return UrlLauncher::Launch(std::string(url));
}

int OpenUrl::ReapFinished() {
    return UrlLauncher::ReapFinished();
}

std::unique_ptr<FrameSystem> OpenUrl::CreateReaper() {
    return std::make_unique<Reaper>();
}

}  // namespace engine
