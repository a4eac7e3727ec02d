// The frame loop of a native process: frames back to back until quit or the frame limit.
#include "engine/core/Application.h"

namespace engine {

int Application::Run() {
    for (long frame = 0; options.frames == 0 || frame < options.frames; ++frame)
        if (!RunFrame())
            break;
    return exitCode;
}

}  // namespace engine
