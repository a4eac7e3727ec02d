// The game's own web pages, supplied with the game and set on the menu's components. They sit
// on a reserved example domain until the real pages exist.
#pragma once

namespace game_links {

inline constexpr const char* kPrivacyPolicy = "https://whirlwind.example.org/privacy";
inline constexpr const char* kMoreGames = "https://whirlwind.example.org/games";
inline constexpr const char* kSocialFirst = "https://whirlwind.example.org/community";
inline constexpr const char* kSocialSecond = "https://whirlwind.example.org/news";

}  // namespace game_links
