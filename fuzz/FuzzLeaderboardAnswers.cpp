// The game's online leaderboard against a hostile or broken service. The input is NUL-separated
// parts: the player's name for a result, then the service's answers in the order the client asks
// (each "STATUS BODY", e.g. "200 {...}"; when they run out the service is gone). Whatever comes,
// the client must not fail, every submission it sends must be one the real service accepts
// (the name is made fit before it is queued), and the board it shows is in score order.
#include "app/leaderboard/RequestChecks.h"
#include "engine/sdk/OnlineLeaderboardBackend.h"
#include "fuzz/Harnesses.h"

#include <algorithm>
#include <deque>

namespace fuzz {
namespace {

class ScriptedService : public engine::LeaderboardTransport {
public:
    explicit ScriptedService(std::deque<std::string> answers) : answers(std::move(answers)) {}

    engine::LeaderboardAnswer Get(const std::string&) override { return Next(); }
    engine::LeaderboardAnswer PostJson(const std::string&, const std::string& body) override {
        const auto checked = leaderboard::ParseSubmission(body);
        if (const auto* problem = std::get_if<std::string>(&checked))
            Require(false, "the client sent a submission the service refuses: " + *problem);
        return Next();
    }

private:
    engine::LeaderboardAnswer Next() {
        if (answers.empty())
            return {};
        std::string answer = std::move(answers.front());
        answers.pop_front();
        const std::size_t space = answer.find(' ');
        int status = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(space, 3) && i < answer.size(); ++i)
            if (answer[i] >= '0' && answer[i] <= '9')
                status = status * 10 + (answer[i] - '0');
        return {status, space == std::string::npos ? std::string() : answer.substr(space + 1)};
    }

    std::deque<std::string> answers;
};

void RequireScoreOrder(const std::vector<engine::LeaderboardEntry>& rows) {
    Require(std::is_sorted(
                rows.begin(), rows.end(),
                [](const engine::LeaderboardEntry& a, const engine::LeaderboardEntry& b) { return a.score > b.score; }),
            "the board shown is not in score order");
}

}  // namespace

int FuzzLeaderboardAnswers(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts = SplitAtNul(data, size);
    const std::string name = parts.front();
    std::deque<std::string> answers(parts.begin() + 1, parts.end());
    engine::OnlineLeaderboardBackend::Settings settings;
    settings.player = "0123456789abcdef0123456789abcdef";
    engine::OnlineLeaderboardBackend backend(settings, std::make_unique<ScriptedService>(std::move(answers)),
                                             engine::OnlineLeaderboardBackend::Threading::Polled);
    RequireScoreOrder(backend.LoadEntries());
    backend.Submit({name, 42, true});
    // Each step an hour later than the last, past any backoff.
    engine::OnlineLeaderboardBackend::Clock::time_point now = engine::OnlineLeaderboardBackend::Clock::now();
    for (int step = 0; step < 6; ++step) {
        now += std::chrono::hours(1);
        backend.Step(now);
        if (const auto update = backend.TakeUpdate())
            RequireScoreOrder(*update);
    }
    RequireScoreOrder(backend.LoadEntries());
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzLeaderboardAnswers)
