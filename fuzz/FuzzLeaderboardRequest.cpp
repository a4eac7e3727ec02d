// The score service's checks of a submission's body and of a top list's limit: whatever they
// accept must be a result the board can store and the service can answer with.
#include "app/leaderboard/RequestChecks.h"
#include "fuzz/Harnesses.h"

#include <nlohmann/json.hpp>

namespace fuzz {

int FuzzLeaderboardRequest(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const auto parsed = leaderboard::ParseSubmission(text);
    if (const auto* score = std::get_if<leaderboard::Score>(&parsed)) {
        Require(leaderboard::IsValidId(score->player), "an accepted player id is not 32 hexadecimal digits");
        Require(leaderboard::IsValidId(score->submission), "an accepted submission key is not 32 hexadecimal digits");
        Require(leaderboard::NameProblem(score->name).empty(), "an accepted name fails the name check");
        Require(score->score >= 0 && score->score <= leaderboard::kMaxScore, "an accepted score is out of range");
        // The answer repeats the name: it must encode.
        const std::string answer = nlohmann::json{{"name", score->name}, {"score", score->score}}.dump();
        Require(!answer.empty(), "the answer of an accepted submission is empty");
    } else {
        // The refusal's message goes out as JSON too.
        const std::string refusal = nlohmann::json{{"error", std::get<std::string>(parsed)}}.dump();
        Require(!refusal.empty(), "a refusal is empty");
    }
    const auto limit = leaderboard::ParseLimit(text);
    if (const int* value = std::get_if<int>(&limit))
        Require(*value >= 1 && *value <= leaderboard::kMaxLimit, "an accepted limit is out of range");
    if (leaderboard::NameProblem(text).empty())
        Require(!nlohmann::json(std::string(text)).dump().empty(), "an accepted name does not encode");
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzLeaderboardRequest)
