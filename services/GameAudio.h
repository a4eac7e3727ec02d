// Plays the game's sounds and tunes through the engine's mixer, each at its own level; the
// sound and music settings mute the mixer's buses.
#pragma once

#include "services/GameSound.h"

class GameAudio {
public:
    // `rate` above 1 plays faster and higher.
    static void Play(GameSound sound, float rate = 1);
    // Loops `music` on the music bus unless it already plays there; any other tune stops.
    static void PlayMusic(GameSound music);
    // The capture whoosh rises two semitones per level of the prop, within two octaves.
    static float CaptureRate(float propLevel);
};
