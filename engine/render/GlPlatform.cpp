// Desktop OpenGL through libepoxy: 3.3 core, whose GLSL the shaders are written in.
#include "engine/render/GlPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

// Answers the desktop side of the platform questions and performs the GL calls that exist only
// there. RequestContext must run before the window is made; the other calls that query or touch GL
// need a current context. The window itself is left plain, and multisampling happens in the
// buffers that AttachMultisampleBuffers hangs on the caller's framebuffer.
void GlPlatform::RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool GlPlatform::HostPacesFrames() {
    return false;
}

bool GlPlatform::CheckVersion(std::string& error) {
    const int version = epoxy_gl_version();
    // libepoxy packs the version as major × 10 + minor, so 33 is 3.3, and a driver reporting 21
    // yields "2.1" in the message.
    if (version >= 33)
        return true;
    error =
        "OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
}

std::string GlPlatform::ShaderSource(const char* source) {
    return source;
}

bool GlPlatform::WindowMultisamples() {
    return false;
}

bool GlPlatform::AttachMultisampleBuffers(int samples, int width, int height, GLuint& colour, GLuint& depth) {
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colour);
    // Fixed sample locations (GL_TRUE) and a sample count equal to the depth renderbuffer's are
    // both needed: GL calls a framebuffer mixing textures and renderbuffers incomplete otherwise.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, colour, 0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT32, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return true;
}

void GlPlatform::BindMultisampleTexture(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
}

long GlPlatform::TrianglesBetweenFlushes() {
    // About a tenth of a zoomed-out match's frame; fewer triangles a flush gained no more.
    constexpr long kSoftwareDriverTriangles = 10000;
    // A set variable wins over the driver check. Text that is no number parses as 0 and negatives
    // are raised to 0, so "abc" and "-5" both turn the extra flushes off.
    if (const char* set = std::getenv("WHIRLWIND_GL_FLUSH_TRIANGLES"))
        return std::max(0L, std::strtol(set, nullptr, 10));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && std::strstr(renderer, "llvmpipe") ? kSoftwareDriverTriangles : 0;
}

bool GlPlatform::CanDrawUpsideDown() {
    return epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
}

void GlPlatform::DrawUpsideDown(bool upsideDown) {
    // Depth stays at -1..1, so projection matrices work unchanged in either orientation.
    glClipControl(upsideDown ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

}  // namespace engine
