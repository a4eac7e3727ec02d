// Every sound and tune of the game, by what it tells the player.
#pragma once

#include <array>
#include <string_view>

enum class GameSound {
    Capture,       // a prop starts circling the player's tornado; pitched by the prop's level
    Absorb,        // a prop the player captured is absorbed
    LevelUp,       // the player's tornado grows a level
    SwallowYours,  // the player's tornado swallows a rival
    SwallowRival,  // a rival swallows another rival
    Death,         // a rival swallows the player
    Return,        // the player's tornado comes back after its countdown
    Revive,        // the player comes back at once by a rewarded video
    Click,         // any button
    Countdown,     // the match's last seconds, and the 3-2-1 after a pause
    CountdownGo,   // the 3-2-1 is over: play
    Results,       // the match is over
    MusicMenu,     // loop of the menus
    MusicMatch,    // loop of the arenas
};

inline constexpr std::array kAllGameSounds{
    GameSound::Capture,     GameSound::Absorb,  GameSound::LevelUp,   GameSound::SwallowYours, GameSound::SwallowRival,
    GameSound::Death,       GameSound::Return,  GameSound::Revive,    GameSound::Click,        GameSound::Countdown,
    GameSound::CountdownGo, GameSound::Results, GameSound::MusicMenu, GameSound::MusicMatch,
};

inline constexpr bool IsMusic(GameSound sound) {
    return sound == GameSound::MusicMenu || sound == GameSound::MusicMatch;
}
