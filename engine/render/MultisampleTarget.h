// The renderer's own multisampled framebuffer: a frame's passes draw into a multisample colour
// texture and depth renderbuffer at the drawable size, and Resolve() writes the mean of each
// pixel's samples into the window's framebuffer with one full-screen triangle. The same
// antialiasing as a multisampled window, which the software driver takes about 200 ms longer to
// open; and the resolve is a shader of ours, which Mesa's disk cache keeps between starts.
// Where the context can, the frame is drawn upside down and resolved the right way up: Mesa keeps
// a window's multisampled buffer upside down in memory, so its samples sit mirrored against a
// framebuffer object's, and only so does every edge get the same pixels as in a multisampled
// window.
#pragma once

#include "engine/render/GlPlatform.h"
#include "engine/render/GlProgram.h"

#include <memory>

namespace engine {

class MultisampleTarget {
public:
    // `samples` per pixel; 0 (or 1) makes a target that never binds.
    explicit MultisampleTarget(int samples);
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the framebuffer for a frame of this size, made again when the size changes. False,
    // with the window's framebuffer bound, when there is none: not asked for, or the driver
    // cannot make it (logged once; every later frame draws straight into the window).
    bool Bind(int width, int height);
    // Draws the mean of the samples into the window's framebuffer, which stays bound.
    void Resolve();

    // Whether the frame bound last is drawn upside down: window rows y then are height − 1 − y
    // (a scissor box, a pattern keyed to gl_FragCoord).
    bool UpsideDown() const { return upsideDown; }

private:
    bool Make(int width, int height);
    void Release();
    void GiveUp(const char* why);

    int samples = 0;
    bool failed = false;
    bool canFlip = false;  // the context can draw upside down (asked when the framebuffer is made)
    bool upsideDown = false;
    int width = 0, height = 0, madeSamples = 0;
    GLuint framebuffer = 0, colour = 0, depth = 0, emptyVao = 0;
    std::unique_ptr<GlProgram> resolve;  // built for madeSamples
    int resolveSamples = 0;
};

}  // namespace engine
