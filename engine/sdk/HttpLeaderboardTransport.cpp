#include "engine/sdk/HttpLeaderboardTransport.h"

#include "engine/core/Log.h"

#include <httplib.h>

#include <charconv>
#include <cstdint>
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
    httplib::Request request;
    request.method = "GET";
    request.path = path;
    return Send(request);
}

LeaderboardAnswer HttpLeaderboardTransport::PostJson(const std::string& path, const std::string& body) {
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", "application/json");
    return Send(request);
}

// The body is read into a buffer of our own so that an answer over the cap is given up as it
// arrives (or at once, by its Content-Length) instead of being read whole into memory.
LeaderboardAnswer HttpLeaderboardTransport::Send(httplib::Request& request) {
    if (cancelled)
        return {};
    std::string body;
    bool tooLarge = false;
    request.response_handler = [&](const httplib::Response& response) {
        const std::string length = response.get_header_value("Content-Length");
        std::uint64_t announced = 0;
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
        // A length too large to read as a number is over the cap too.
        tooLarge = error == std::errc::result_out_of_range || (error == std::errc{} && announced > kMaxAnswerBytes);
        return !tooLarge;
    };
    request.content_receiver = [&](const char* data, size_t size, std::uint64_t, std::uint64_t) {
        tooLarge = size > kMaxAnswerBytes - body.size();
        if (!tooLarge)
            body.append(data, size);
        return !tooLarge;
    };
    const std::string what = request.method + " " + request.path;
    httplib::Result result = client->send(request);
    if (tooLarge) {
        Log::Error("leaderboard: the answer to {} is over {} KiB; it is ignored", what, kMaxAnswerBytes / 1024);
        return {};
    }
    if (!result)
        return {};
    return {result->status, std::move(body)};
}

void HttpLeaderboardTransport::Cancel() {
    cancelled = true;
    client->stop();
}

}  // namespace engine
