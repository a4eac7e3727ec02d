// Axis ramps.
#include "engine/input/InputAxis.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputAxis::Step(bool positiveHeld, bool negativeHeld, float seconds) {
    target = static_cast<float>(positiveHeld) - static_cast<float>(negativeHeld);
    seconds = std::max(seconds, 0.f);
    if (target == 0) {
        const float fall = gravity * seconds;
        current = std::abs(current) <= fall ? 0 : current - std::copysign(fall, current);
        return;
    }
    if (snap && current != 0 && std::signbit(current) != std::signbit(target))
        current = 0;
    current = std::clamp(current + target * sensitivity * seconds, -1.f, 1.f);
}

float InputAxis::value() const {
    return std::abs(current) < dead ? 0.f : current;
}

}  // namespace engine
