// Strict parsing: nlohmann's parser with a callback that refuses duplicate keys (which the
// library would otherwise resolve silently to the last one).
#include "app/leaderboard/RequestChecks.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace leaderboard {

bool IsValidId(std::string_view id) {
    // Uppercase digits are refused too, so an id has one spelling: the SQLite store compares ids
    // as text, where "AB" and "ab" would be different players.
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string NameProblem(std::string_view name) {
    if (name.empty())
        return "the name is empty";
    // Counts decoded characters, not bytes: 32 characters of four bytes each pass, though they
    // fill 128 bytes.
    size_t codePoints = 0;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            // Lands here on a stray continuation byte (0x80 to 0xBF), on 0xC0 and 0xC1, which
            // could only begin overlong pairs, and on 0xF5 and up, past U+10FFFF. That is why the
            // overlong test below needs no case for length 2.
            return "the name is not valid UTF-8";
        }
        // Must come before the loop, which reads up to name[i + length - 1]: a name may end in the
        // middle of a sequence.
        if (i + length > name.size())
            return "the name is not valid UTF-8";
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next & 0xC0) != 0x80)
                return "the name is not valid UTF-8";
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return "the name is not valid UTF-8";
        // U+2028 and U+2029 count as control characters here because they break lines.
        if (value < 0x20 || (value >= 0x7F && value <= 0x9F) || value == 0x2028 || value == 0x2029)
            return "the name holds a control character";
        i += length;
        ++codePoints;
    }
    if (codePoints > kMaxNameCodePoints)
        return "the name is longer than 32 characters";
    return {};
}

std::variant<Score, std::string> ParseSubmission(std::string_view body) {
    using nlohmann::json;
    bool duplicate = false;
    // One set of keys for each object still open, innermost last, so a key repeated at another
    // depth is no duplicate.
    std::vector<std::set<std::string>> keysByObject;
    const json::parser_callback_t callback = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start)
            keysByObject.emplace_back();
        else if (event == json::parse_event_t::object_end && !keysByObject.empty())
            keysByObject.pop_back();
        else if (event == json::parse_event_t::key && !keysByObject.empty() &&
                 !keysByObject.back().insert(parsed.get<std::string>()).second)
            duplicate = true;
        // True keeps the value. A duplicate only sets the flag, so parsing runs on and a later
        // syntax error is the one reported.
        return true;
    };
    const json document = json::parse(body.begin(), body.end(), callback, /*allow_exceptions=*/false);
    if (document.is_discarded())
        return std::string("the body is not JSON");
    if (duplicate)
        return std::string("the body repeats a field");
    if (!document.is_object())
        return std::string("the body is not a JSON object");
    for (const auto& [key, value] : document.items())
        if (key != "player" && key != "name" && key != "score" && key != "submission")
            return "unknown field \"" + key + "\"";
    // With unknown and repeated fields refused above, this leaves exactly the four. It also has to
    // precede the lookups below: operator[] on a const json is undefined for a missing key.
    for (const char* field : {"player", "name", "score", "submission"})
        if (!document.contains(field))
            return std::string("missing field \"") + field + "\"";
    const json& player = document["player"];
    const json& name = document["name"];
    const json& score = document["score"];
    const json& submission = document["submission"];
    // The type test goes first, because get_ref throws on a value of another type.
    if (!player.is_string() || !IsValidId(player.get_ref<const std::string&>()))
        return std::string("\"player\" is not 32 lowercase hexadecimal digits");
    if (!submission.is_string() || !IsValidId(submission.get_ref<const std::string&>()))
        return std::string("\"submission\" is not 32 lowercase hexadecimal digits");
    if (!name.is_string())
        return std::string("\"name\" is not a string");
    if (std::string problem = NameProblem(name.get_ref<const std::string&>()); !problem.empty())
        return problem;
    // 5.0 and 1e3 are refused: the library parses them as floating point.
    if (!score.is_number_integer())
        return std::string("\"score\" is not an integer");
    // Non-negative numbers are parsed as unsigned and compared as such: read as int64,
    // 18446744073709551615 would become -1.
    if (score.is_number_unsigned() ? score.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxScore)
                                   : (score.get<std::int64_t>() < 0 || score.get<std::int64_t>() > kMaxScore))
        return std::string("\"score\" is not from 0 to 1000000000");
    return Score{player.get<std::string>(), name.get<std::string>(), score.get<std::int64_t>(),
                 submission.get<std::string>()};
}

std::variant<int, std::string> ParseLimit(std::string_view text) {
    // Three digits at most keep the sum below at 999, so it cannot overflow; "0100" is refused for
    // its length, while "007" gives 7.
    if (text.empty() || text.size() > 3)
        return std::string("\"limit\" is not from 1 to 100");
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::string("\"limit\" is not from 1 to 100");
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxLimit)
        return std::string("\"limit\" is not from 1 to 100");
    return value;
}

}  // namespace leaderboard
