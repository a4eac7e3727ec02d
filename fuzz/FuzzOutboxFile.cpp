// The online leaderboard's outbox file (leaderboard-outbox.db) as a player's disk may hold it:
// the results waiting there and the last board fetched. The game shows that board while the
// service is away, then delivers what waits to a service that accepts everything.
#include "app/leaderboard/RequestChecks.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"
#include "fuzz/FileInput.h"
#include "fuzz/Harnesses.h"

namespace fuzz {
namespace {

// Away for the first request, then a service that takes every result it can parse.
class ComingBackService : public engine::LeaderboardTransport {
public:
    engine::LeaderboardAnswer Get(const std::string& path) override {
        if (requests++ == 0)
            return {};
        if (path.starts_with("/v1/top"))
            return {200, R"({"entries": [{"rank": 1, "name": "Best", "score": 90}]})"};
        return {404, R"({"error": "no such player"})"};
    }
    engine::LeaderboardAnswer PostJson(const std::string&, const std::string& body) override {
        ++requests;
        const auto checked = leaderboard::ParseSubmission(body);
        if (std::holds_alternative<std::string>(checked))
            return {400, R"({"error": "refused"})"};
        return {200, R"({"rank": 1})"};
    }

private:
    int requests = 0;
};

}  // namespace

int FuzzOutboxFile(const std::uint8_t* data, std::size_t size) {
    engine::OnlineLeaderboardBackend::Settings settings;
    settings.player = "0123456789abcdef0123456789abcdef";
    settings.outboxFile = WriteAlone("outbox", "leaderboard-outbox.db", data, size);
    engine::OnlineLeaderboardBackend backend(settings, std::make_unique<ComingBackService>(),
                                             engine::OnlineLeaderboardBackend::Threading::Polled);
    (void)backend.LoadEntries();
    // Whatever the file held, a new result is queued (a damaged file is replaced, not kept in use).
    const size_t waiting = backend.PendingCount();
    backend.Submit({"Fuzz", 5});
    Require(backend.PendingCount() == waiting + 1, "a submitted result was not queued");
    engine::OnlineLeaderboardBackend::Clock::time_point now = engine::OnlineLeaderboardBackend::Clock::now();
    // Enough steps for a few waiting results, each followed by a fetch of the board.
    for (int step = 0; step < 12 && backend.PendingCount() > 0; ++step) {
        now += std::chrono::hours(1);
        backend.Step(now);
    }
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzOutboxFile)
