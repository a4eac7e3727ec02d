// The browser's WebGL 2: OpenGL ES 3.0, whose GLSL ES 3.00 differs from GLSL 3.30 core in its
// version line and in needing default precisions.
#include "engine/render/GlPlatform.h"

#include <string_view>

namespace engine {

void GlPlatform::RequestContext() {
    // OpenGL ES 3.0 is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool GlPlatform::HostPacesFrames() {
    return true;
}

bool GlPlatform::CheckVersion(std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::string_view(version).find("OpenGL ES 3") != std::string_view::npos)
        return true;
    error = std::string("WebGL 2 is needed, the browser offers ") + (version ? version : "no WebGL");
    return false;
}

std::string GlPlatform::ShaderSource(const char* source) {
    constexpr std::string_view kDesktop = "#version 330 core\n";
    std::string_view text(source);
    if (!text.starts_with(kDesktop))
        return std::string(text);
    text.remove_prefix(kDesktop.size());
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n" +
           std::string(text);
}

bool GlPlatform::WindowMultisamples() {
    return true;
}

// WebGL 2 has multisample renderbuffers only, which a shader cannot read.
bool GlPlatform::AttachMultisampleBuffers(int, int, int, GLuint&, GLuint&) {
    return false;
}

void GlPlatform::BindMultisampleTexture(GLuint) {}

bool GlPlatform::CanDrawUpsideDown() {
    return false;
}

void GlPlatform::DrawUpsideDown(bool) {}

long GlPlatform::TrianglesBetweenFlushes() {
    return 0;  // the browser hands the frame to the GPU (or its own rasteriser) as it sees fit
}

}  // namespace engine
