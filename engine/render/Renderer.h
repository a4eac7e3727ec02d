// A drawing backend of the render system. The GL one draws into the window; without one (the
// null renderer of headless runs and tests) frames are built and counted but not drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct FrameData;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const FrameData& frame) = 0;
    // The pixels just drawn, RGBA, top row first; false when they cannot be read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
