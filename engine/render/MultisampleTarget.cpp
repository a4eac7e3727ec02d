// Making, remaking and resolving the renderer's multisampled framebuffer.
#include "engine/render/MultisampleTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

#include <string>

namespace engine {

// A frame lies between two calls: Bind selects the multisampled framebuffer, going through Make
// when there is none or the size differs, and Resolve averages it into framebuffer 0. Failures in
// Make end in GiveUp, whose failed flag is not cleared again, so later Binds pick the window at
// once. Bind records in upsideDown whether the frame is flipped, and Resolve reads it to turn the
// rows back. The GL context must be current for all of this, destruction included.
MultisampleTarget::MultisampleTarget(int samples) : samples(samples > 1 ? samples : 0) {}

MultisampleTarget::~MultisampleTarget() {
    Release();
    if (emptyVao)
        glDeleteVertexArrays(1, &emptyVao);
}

// Frees what depends on the frame size. The resolve program and emptyVao stay, since a framebuffer
// of another size can use them again.
void MultisampleTarget::Release() {
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (colour)
        glDeleteTextures(1, &colour);
    if (depth)
        glDeleteRenderbuffers(1, &depth);
    // Zero marks the target as unmade: Bind then makes a new one and Resolve returns early.
    framebuffer = colour = depth = 0;
    width = height = madeSamples = 0;
}

void MultisampleTarget::GiveUp(const char* why) {
    Log::Error("gl: no {}× multisampled framebuffer ({}); drawing straight into the window", samples, why);
    failed = true;
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The flag can still be set from the last frame when a resize fails, and the window must not
    // be drawn flipped.
    if (upsideDown)
        GlPlatform::DrawUpsideDown(false);
    upsideDown = false;
}

bool MultisampleTarget::Bind(int frameWidth, int frameHeight) {
    if (samples == 0 || failed || frameWidth <= 0 || frameHeight <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!framebuffer || frameWidth != width || frameHeight != height) {
        if (!Make(frameWidth, frameHeight))
            return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    upsideDown = canFlip;
    if (upsideDown)
        GlPlatform::DrawUpsideDown(true);
    return true;
}

bool MultisampleTarget::Make(int frameWidth, int frameHeight) {
    Release();
    while (glGetError() != GL_NO_ERROR) {
    }  // errors of earlier calls must not count against the new framebuffer
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!GlPlatform::AttachMultisampleBuffers(samples, frameWidth, frameHeight, colour, depth)) {
        GiveUp("the context has no multisample textures");
        return false;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        GiveUp("the framebuffer is not complete");
        return false;
    }
    GLint given = 0;
    glGetIntegerv(GL_SAMPLES, &given);
    // The driver decides the real sample count, so it is asked for here, and the shader below is
    // built for that count rather than the requested one.
    if (given < 2) {
        GiveUp("the driver gave one sample");
        return false;
    }
    width = frameWidth;
    height = frameHeight;
    madeSamples = given;
    canFlip = GlPlatform::CanDrawUpsideDown();
    // SAMPLES is compiled into the shader. A resize that gives 4 samples again keeps the program;
    // a change from 4 to 8 builds another.
    if (resolveSamples != madeSamples) {
        resolve = std::make_unique<GlProgram>();
        const std::string fragment =
            "#version 330 core\n#define SAMPLES " + std::to_string(madeSamples) + "\n" + shaders::kResolveFragmentBody;
        std::string error;
        if (!resolve->Build("resolve", shaders::kResolveVertex, fragment.c_str(), error)) {
            resolve.reset();
            resolveSamples = 0;
            GiveUp(error.c_str());
            return false;
        }
        resolveSamples = madeSamples;
        resolve->Use();
        resolve->Set("uColour", 0);
        if (!emptyVao)
            glGenVertexArrays(1, &emptyVao);
        Log::Info("gl: drawing into a {}× multisampled framebuffer, resolved by a shader", madeSamples);
    }
    return true;
}

void MultisampleTarget::Resolve() {
    if (!framebuffer || !resolve)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (upsideDown)
        GlPlatform::DrawUpsideDown(false);
    // The passes may have left state that would clip, blend or reject the triangle. None of it is
    // put back afterwards.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    resolve->Use();
    // Offset and factor of a row: at height 720, (719, -1) takes row 0 to 719 and row 719 to 0,
    // while (0, 1) keeps rows in place.
    resolve->Set("uFlip", upsideDown ? Vec2(height - 1, -1) : Vec2(0, 1));
    glActiveTexture(GL_TEXTURE0);
    GlPlatform::BindMultisampleTexture(colour);
    // A core profile needs a vertex array bound to draw, even one without attributes.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    GlPlatform::BindMultisampleTexture(0);
}

}  // namespace engine
