// A named axis in [-1, 1] driven by two sets of keys. It ramps toward the pressed direction at
// `sensitivity` units per second and falls back to 0 at `gravity` units per second, so a tap
// gives a soft nudge and a held key full deflection; with `snap` a reversal starts from 0.
#pragma once

#include "engine/input/Key.h"

#include <string>
#include <vector>

namespace engine {

class InputAxis {
public:
    std::string name;
    std::vector<Key> positiveKeys;
    std::vector<Key> negativeKeys;
    float sensitivity = 3;  // units per second toward the pressed direction, > 0
    float gravity = 3;      // units per second back to 0 when nothing is pressed, > 0
    bool snap = true;       // pressing the opposite direction jumps to 0 first
    float dead = 0.001f;    // values closer to 0 than this read as 0

    // One step of `seconds` with the given directions held.
    void Step(bool positiveHeld, bool negativeHeld, float seconds);
    void Reset() {
        current = 0;
        target = 0;
    }

    float value() const;                       // smoothed, [-1, 1]
    float rawValue() const { return target; }  // -1, 0 or 1

private:
    float current = 0;
    float target = 0;
};

}  // namespace engine
