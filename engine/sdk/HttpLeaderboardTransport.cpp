#include "engine/sdk/HttpLeaderboardTransport.h"

#include <httplib.h>

#include <regex>

namespace engine {

HttpLeaderboardTransport::HttpLeaderboardTransport(const std::string& url)
    : client(std::make_unique<httplib::Client>(url)) {
    client->set_connection_timeout(1, 0);
    client->set_read_timeout(2, 0);
    client->set_write_timeout(2, 0);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
}

HttpLeaderboardTransport::~HttpLeaderboardTransport() = default;

bool HttpLeaderboardTransport::IsUsableUrl(const std::string& url) {
    static const std::regex form(R"(http://[A-Za-z0-9.\-]+(:[0-9]{1,5})?/?)");
    return std::regex_match(url, form);
}

LeaderboardAnswer HttpLeaderboardTransport::Get(const std::string& path) {
    if (cancelled)
        return {};
    httplib::Result result = client->Get(path.c_str());
    if (!result)
        return {};
    return {result->status, result->body};
}

LeaderboardAnswer HttpLeaderboardTransport::PostJson(const std::string& path, const std::string& body) {
    if (cancelled)
        return {};
    httplib::Result result = client->Post(path.c_str(), body, "application/json");
    if (!result)
        return {};
    return {result->status, result->body};
}

void HttpLeaderboardTransport::Cancel() {
    cancelled = true;
    client->stop();
}

}  // namespace engine
