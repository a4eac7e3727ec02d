// The checks every piece of outside input passes before the store sees it. Each failure is a
// short sentence for the JSON error of a 4xx answer.
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <string>
#include <string_view>
#include <variant>

namespace leaderboard {

constexpr std::int64_t kMaxScore = 1'000'000'000;
constexpr size_t kMaxNameCodePoints = 32;
constexpr int kMaxLimit = kTopRows;

// A player id or a submission key: 32 lowercase hexadecimal digits (128 random bits).
bool IsValidId(std::string_view id);

// Empty when `name` is a name the board can show: valid UTF-8, 1 to 32 code points, no control
// characters; otherwise why not.
std::string NameProblem(std::string_view name);

// The body of a submission: exactly one JSON object with exactly the fields "player", "name",
// "score" and "submission", each once and of its type.
std::variant<Score, std::string> ParseSubmission(std::string_view body);

// The "limit" of a top list: decimal digits only, 1 to 100.
std::variant<int, std::string> ParseLimit(std::string_view text);

}  // namespace leaderboard
