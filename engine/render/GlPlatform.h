// What differs between desktop OpenGL 3.3 core and the browser's WebGL 2 (OpenGL ES 3.0): the GL
// header, the context to ask SDL for, frame pacing, the version check, the shader dialect and who
// multisamples. The renderer's shaders are written once, as GLSL 3.30 core; the browser build
// rewrites their first line to GLSL ES 3.00.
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

    // Whether the window's own framebuffer is asked for multisampling. The browser antialiases its
    // canvas (WebGL 2 has no multisample textures to resolve in a shader). On the desktop a
    // multisampled window costs the software driver about 200 ms at start-up, so the renderer
    // draws into a multisampled framebuffer of its own and resolves it into a plain window.
    static bool WindowMultisamples();

    // A new colour texture and depth renderbuffer of `samples` per pixel at the size, attached
    // to the bound framebuffer; false, with nothing made, where the context has no multisample
    // textures. The depth has the 32 bits a desktop window's has, so that depth ties between
    // faces break as they did there.
    static bool AttachMultisampleBuffers(int samples, int width, int height, GLuint& colour, GLuint& depth);
    // Binds a colour texture made by AttachMultisampleBuffers to the active texture unit.
    static void BindMultisampleTexture(GLuint texture);
    // Whether the context can draw upside down (GL 4.5 or ARB_clip_control); asked once per
    // framebuffer, as the answer parses the driver's extension list.
    static bool CanDrawUpsideDown();
    // How many triangles the renderer draws before it flushes, 0 for one flush a frame. Mesa's
    // software driver transforms and sorts every triangle into screen tiles on the drawing thread,
    // and its rasteriser threads start on that work only at a flush, while the drawing thread
    // waits: a frame of many triangles costs the one and then the other. Flushed every few
    // thousand triangles, the rasterisers fill the tiles of what came before while the rest is
    // sorted; every pixel comes out the same. A GPU, and a phone's tiled one above all, pays for
    // each flush instead, so only the software driver (the renderer string names llvmpipe) gets
    // them. The variable WHIRLWIND_GL_FLUSH_TRIANGLES overrides the number, for comparisons.
    static long TrianglesBetweenFlushes();
    // Draws upside down from now on (clip space's y to the framebuffer's top), or the right way
    // up again. Only where CanDrawUpsideDown().
    static void DrawUpsideDown(bool upsideDown);
};

}  // namespace engine
