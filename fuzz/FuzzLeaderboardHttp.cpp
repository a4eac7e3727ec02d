// The score service as the network meets it: the input is the raw bytes of one connection
// (one or more requests), answered by the real server's HTTP layer and routes in this process
// on a SQLite board in a scratch folder. Nothing may answer 5xx (the store is healthy), and the
// board changes only when a request was answered 200.
#include "app/leaderboard/LeaderboardServer.h"
#include "app/leaderboard/SqliteBoardStore.h"
#include "fuzz/Harnesses.h"

#include <cstdlib>

namespace fuzz {
namespace {

leaderboard::ServerSettings Settings() {
    leaderboard::ServerSettings settings;
    // A rate no input reaches, so that every input is answered and never 429, while the client's
    // address is still worked out; the bytes come from 127.0.0.1, here a trusted proxy, so that
    // X-Forwarded-For is read.
    settings.requestsPerSecond = 1e12;
    settings.trustedProxies.Add("127.0.0.1");
    settings.adminToken = "fuzz-admin-token";
    return settings;
}

struct Service {
    leaderboard::SqliteBoardStore store{std::filesystem::path(ScratchFolder("leaderboard-http")) / "leaderboard.db"};
    leaderboard::LeaderboardServer server{store, Settings()};
};

// The status codes of the answers in a connection's bytes, read answer by answer (a body may
// hold any text: a name on the page could read "HTTP/1.1 500").
std::vector<int> Statuses(const std::string& answers) {
    const auto answerAt = [&](std::size_t at) {
        return at < answers.size() && answers.compare(at, 9, "HTTP/1.1 ") == 0;
    };
    std::vector<int> statuses;
    for (std::size_t at = 0; answerAt(at);) {
        statuses.push_back(std::atoi(answers.substr(at + 9, 3).c_str()));
        const std::size_t headersEnd = answers.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos)
            break;
        const std::size_t bodyAt = headersEnd + 4;
        // A HEAD answer names a length but carries no body.
        if (answerAt(bodyAt)) {
            at = bodyAt;
            continue;
        }
        const std::string headers = answers.substr(at, headersEnd - at);
        const std::size_t length = headers.find("Content-Length: ");
        at = bodyAt + (length == std::string::npos ? 0 : std::strtoull(headers.c_str() + length + 16, nullptr, 10));
    }
    return statuses;
}

struct Snapshot {
    std::vector<leaderboard::Standing> rows;
    bool operator==(const Snapshot& other) const {
        if (rows.size() != other.rows.size())
            return false;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].player != other.rows[i].player || rows[i].name != other.rows[i].name ||
                rows[i].score != other.rows[i].score || rows[i].rank != other.rows[i].rank)
                return false;
        return true;
    }
};

}  // namespace

int FuzzLeaderboardHttp(const std::uint8_t* data, std::size_t size) {
    static Service service;
    const Snapshot before{service.store.Top(leaderboard::kTopRows)};
    const std::string answers = service.server.AnswerConnection(AsText(data, size));
    bool stored = false;
    for (const int status : Statuses(answers)) {
        if (status >= 500)
            Require(false, "the service answered 5xx: " + answers.substr(0, 300));
        stored = stored || status == 200;
    }
    if (!stored)
        Require(Snapshot{service.store.Top(leaderboard::kTopRows)} == before,
                "the board changed though no request was answered 200");
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzLeaderboardHttp)
