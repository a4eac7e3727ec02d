// The browser build reaches no leaderboard service yet: a page may only make requests its
// browser allows (the service would have to answer cross-origin requests), and a request may not
// block the page's one thread. Every request therefore goes unanswered, which the online backend
// treats as a service that cannot be reached: results wait in the outbox and the last board
// fetched is shown. The local leaderboard, the default, works as on the desktop.
#include "engine/sdk/HttpLeaderboardTransport.h"

#include "engine/core/Log.h"

#include <regex>

namespace httplib {
class Client {};
}  // namespace httplib

namespace engine {

HttpLeaderboardTransport::HttpLeaderboardTransport(const std::string& url) {
    Log::Error("leaderboard: the browser build cannot reach the service at {}; results wait in the outbox", url);
}

HttpLeaderboardTransport::~HttpLeaderboardTransport() = default;

bool HttpLeaderboardTransport::IsUsableUrl(const std::string& url) {
    static const std::regex form(R"(http://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?)");
    return std::regex_match(url, form);
}

LeaderboardAnswer HttpLeaderboardTransport::Get(const std::string&) {
    return {};
}

LeaderboardAnswer HttpLeaderboardTransport::PostJson(const std::string&, const std::string&) {
    return {};
}

void HttpLeaderboardTransport::Cancel() {
    cancelled = true;
}

}  // namespace engine
