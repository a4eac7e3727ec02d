// The OpenGL 3.3 backend: uploads meshes once, draws each mesh batch with one instanced call,
// then blob shadows, particles and world text as instanced or batched quads, then the UI; where
// the window is not multisampled itself (GlPlatform), into a multisampled framebuffer of its own
// that is resolved into the window at the end of the frame.
#pragma once

#include "engine/render/GlPlatform.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MultisampleTarget.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Mesh;

class GlRenderer : public Renderer {
public:
    // Needs a current GL 3.3 context; nullptr with `error` set when a shader does not build.
    // `multisamples` per pixel (WindowSettings::multisamples; 0 = none) are drawn by the renderer
    // unless the window multisamples itself.
    static std::unique_ptr<GlRenderer> Create(int multisamples, std::string& error);
    ~GlRenderer() override;

    void Draw(const FrameData& frame) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

private:
    // Every vertex array's attributes are set once: the software driver takes an array whose
    // attributes change from frame to frame for a new vertex layout and compiles its vertex
    // code again, tens of milliseconds in the middle of a match. Per-frame data is streamed
    // into each array's own buffer instead.
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLuint instances = 0;  // this frame's model matrices and colours
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
    };
    explicit GlRenderer(int multisamples);
    bool Init(std::string& error);
    // Draws a tiny frame with every pass (meshes, shadows, particles, world text, clipped and
    // unclipped UI), so that the driver compiles its shader variants now, before the first
    // scene, and no later frame pays for them.
    void Prepare();
    GpuMesh& Upload(const Mesh& mesh);
    void SetFog(const GlProgram& program, const FrameData& frame) const;
    void DrawMeshes(const FrameData& frame, const Mat4& viewProjection);
    void DrawShadows(const FrameData& frame, const Mat4& viewProjection);
    void DrawParticles(const FrameData& frame, const Mat4& viewProjection);
    void DrawText(const FrameData& frame, const Mat4& viewProjection);
    void DrawUi(const FrameData& frame);
    static GLuint MakeAlphaTexture(int width, int height, const std::uint8_t* pixels);

    GlProgram meshProgram, shadowProgram, particleProgram, textProgram, uiProgram;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint shadowVao = 0, shadowBuffer = 0;      // per-instance data only
    GLuint particleVao = 0, particleBuffer = 0;  // per-instance data only
    GLuint textVao = 0, textBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint fontTexture = 0, spriteTexture = 0;
    int lastWidth = 0, lastHeight = 0;
    long trianglesBetweenFlushes = 0;  // GlPlatform::TrianglesBetweenFlushes
    MultisampleTarget target;
};

}  // namespace engine
