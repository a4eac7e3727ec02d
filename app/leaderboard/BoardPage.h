// The board as a web page: the top rows in a plain HTML table that a phone shows well, with no
// script. Every name is escaped.
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace leaderboard {

std::string EscapeHtml(std::string_view text);
std::string BoardPage(const std::vector<Standing>& rows);

}  // namespace leaderboard
