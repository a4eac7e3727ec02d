/*
 * Builds the board's web page as one string. BoardPage starts from a fixed head with its styles,
 * adds a table row for each standing or a short notice when there are none, and closes the tags.
 * Names pass through EscapeHtml on the way in, while ranks and scores are numbers and need no
 * escaping.
 */
#include "app/leaderboard/BoardPage.h"

namespace leaderboard {

// Works in one pass over the input, so the ampersand of an added entity is not escaped again: a<b
// becomes a&lt;b. Both kinds of quote are replaced too, so the result also fits inside a quoted
// attribute.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            // The bytes of a multi-byte UTF-8 character end up here unchanged, as none of them
            // equals an ASCII character.
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string BoardPage(const std::vector<Standing>& rows) {
    std::string page = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Whirlwind leaderboard</title>
<style>
body { margin: 0; font-family: "DejaVu Sans", system-ui, sans-serif; background: #1d2b4a; color: #f4f6fb; }
main { max-width: 36rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.6rem; text-align: center; margin: 0.5rem 0 1rem; }
table { width: 100%; border-collapse: collapse; font-size: 1.1rem; }
th, td { padding: 0.55rem 0.6rem; text-align: left; }
th { color: #9fb3d9; font-weight: normal; border-bottom: 2px solid #3d5a8f; }
tr:nth-child(even) td { background: #24365c; }
td.rank, th.rank { width: 3rem; color: #9fb3d9; }
td.score, th.score { text-align: right; font-weight: bold; }
td.name { overflow-wrap: anywhere; }
tr.first td { color: #ffd34d; }
p.empty { text-align: center; color: #9fb3d9; }
</style>
</head>
<body>
<main>
<h1>Whirlwind leaderboard</h1>
)html";
    if (rows.empty()) {
        page += "<p class=\"empty\">No scores yet.</p>\n";
    } else {
        page +=
            "<table>\n<thead><tr><th class=\"rank\">#</th><th>Player</th><th "
            "class=\"score\">Score</th></tr></thead>\n<tbody>\n";
        for (const Standing& row : rows) {
            // The highlight follows the stored rank, not the position in the list.
            page += row.rank == 1 ? "<tr class=\"first\">" : "<tr>";
            page += "<td class=\"rank\">" + std::to_string(row.rank) + "</td><td class=\"name\">" +
                    EscapeHtml(row.name) + "</td><td class=\"score\">" + std::to_string(row.score) + "</td></tr>\n";
        }
        page += "</tbody>\n</table>\n";
    }
    page += "</main>\n</body>\n</html>\n";
    return page;
}

}  // namespace leaderboard
