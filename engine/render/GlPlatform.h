// What differs between desktop OpenGL 3.3 core and the browser's WebGL 2 (OpenGL ES 3.0): the GL
// header, the context to ask SDL for, frame pacing, the version check and the shader dialect. The renderer's shaders
// are written once, as GLSL 3.30 core; the browser build rewrites their first line to GLSL ES 3.00.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <SDL.h>

#include <string>

namespace engine {

class GlPlatform {
public:
    // Sets SDL's GL attributes (version, profile, buffers) before a window and its context are made.
    static void RequestContext();

    // True where the host presents frames at the display's rate by itself (the browser), so a
    // window need not wait out a frame's budget after swapping.
    static bool HostPacesFrames();

    // False, with `error` saying what the driver offers, when the current context cannot run the
    // renderer.
    static bool CheckVersion(std::string& error);

    // `source` in the context's shader dialect.
    static std::string ShaderSource(const char* source);
};

}  // namespace engine
