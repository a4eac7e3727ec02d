// One step of the single pointer the UI follows, already freed of SDL's duplicate events.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Mouse, Touch };

struct PointerSample {
    PointerPhase phase;
    Vec2 position;  // window pixels, origin bottom-left, y up
    PointerSource source;
};

}  // namespace engine
