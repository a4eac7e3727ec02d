// GL state, buffers and the draw passes of one frame.
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/AlphaMipChain.h"
#include "engine/render/Font.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/UiPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace engine {
namespace {

// Draws a frame's data in fixed passes: meshes, shadows, particles, world text, then the UI.
// Create runs Init, which builds programs, vertex arrays and textures, and then Prepare, which
// pushes a small made-up frame through Draw. Meshes are uploaded when first drawn or when their
// revision changes, while instances and the other passes' vertices are streamed anew for each
// draw. Each pass sets the depth and blend state it needs, and the size stored by Draw is shared
// with the mesh pass, the UI scissor and ReadPixels.
void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Streams `bytes` into `buffer`, orphaning the old storage so the driver need not wait.
void Stream(GLuint buffer, std::size_t bytes, const void* data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A vertex array with a buffer of its own, both bound, for attributes to be set on once.
void NewStreamArray(GLuint& vao, GLuint& buffer) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

// Records the attribute in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound first. A divisor of 1 advances the
// attribute once per instance, 0 once per vertex.
void FloatAttribute(GLuint index, int components, std::size_t stride, std::size_t offset, bool perInstance) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), Offset(offset));
    glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

}  // namespace

// Where the window multisamples by itself, the target is given 0 samples, so the work is not asked
// for twice.
GlRenderer::GlRenderer(int multisamples) : target(GlPlatform::WindowMultisamples() ? 0 : multisamples) {}

// Returns null with `error` set when Init fails; the half-built renderer is then destroyed, which
// is fine because GL ignores deletion of name 0. Prepare needs everything Init makes, so it
// follows it.
std::unique_ptr<GlRenderer> GlRenderer::Create(int multisamples, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(multisamples));
    if (!renderer->Init(error))
        return nullptr;
    const auto begin = std::chrono::steady_clock::now();
    renderer->Prepare();
    Log::Info("gl: every pass drawn once in {:.1f} ms, before the first frame",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    return renderer;
}

// Gives every pass at least one item, since each returns early on empty input and would otherwise
// be skipped. Drivers may put off shader work until a program's first draw, and this moves that
// cost ahead of the first real frame.
void GlRenderer::Prepare() {
    FrameData frame;
    frame.screen = Vec2(64, 64);
    frame.hasCamera = true;
    frame.view = Mat4(1);
    frame.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.3f, 100.f);
    const Mat4 inView = glm::translate(Mat4(1), Vec3(0, 0, 5));
    frame.batches.push_back(
        {ProceduralMeshes::Get(MeshKind::Box).get(), {{inView, Vec4(1)}, {inView, Vec4(1, 1, 1, 0.5f)}}});
    frame.batchCount = 1;
    // Within view: at distance 5 a 60° field of view reaches 5 × tan 30° ≈ 2.9 above and below the
    // centre.
    frame.shadows.push_back({Vec3(0, -1, 5), Vec2(1), 0.5f});
    frame.particles.push_back({Vec3(0, 0, 4), 1, Vec4(1, 1, 1, 0.5f)});
    for (const Vec3& corner : {Vec3(0, 0, 4), Vec3(1, 0, 4), Vec3(0, 1, 4)})
        frame.text.push_back({corner, Vec2(0.5f), Vec4(1)});
    // The frame keeps only a pointer to the painter, so it must live until Draw returns.
    UiPainter painter;
    painter.Begin(frame.screen);
    painter.DrawText(UiRect{Vec2(0), Vec2(64)}, 0, "A", 20, Vec4(1));
    // A clip rectangle makes DrawUi go through its scissor branch too.
    painter.PushClipRect(UiRect{Vec2(8), Vec2(56)});
    const Vec2 corners[4] = {Vec2(0), Vec2(64, 0), Vec2(64), Vec2(0, 64)};
    painter.DrawQuad(corners, Vec4(1));
    painter.PopClipRect();
    frame.ui = &painter;
    Draw(frame);
    // Waits until the GPU is done, so the time Create logs covers the drawing and not just the
    // submission.
    glFinish();
}

// Checks the version before anything else, because the programs and vertex arrays need that
// context. The first program that fails to build ends the work, with its message in `error`.
bool GlRenderer::Init(std::string& error) {
    if (!GlPlatform::CheckVersion(error))
        return false;
    if (!meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !shadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !particleProgram.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !textProgram.Build("text", shaders::kTextVertex, shaders::kTextFragment, error) ||
        !uiProgram.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error))
        return false;

    // Shadows and particles have per-instance attributes only. Their quads are drawn as 4 vertices
    // per instance, so the corner can be told only from the vertex index.
    NewStreamArray(shadowVao, shadowBuffer);
    FloatAttribute(0, 3, sizeof(BlobShadow), offsetof(BlobShadow, centre), true);
    FloatAttribute(1, 2, sizeof(BlobShadow), offsetof(BlobShadow, radius), true);
    FloatAttribute(2, 1, sizeof(BlobShadow), offsetof(BlobShadow, opacity), true);

    NewStreamArray(particleVao, particleBuffer);
    FloatAttribute(0, 3, sizeof(ParticleInstance), offsetof(ParticleInstance, position), true);
    FloatAttribute(1, 1, sizeof(ParticleInstance), offsetof(ParticleInstance, size), true);
    FloatAttribute(2, 4, sizeof(ParticleInstance), offsetof(ParticleInstance, color), true);

    // Text and UI come as ready-made triangles, hence one set of attributes per vertex.
    NewStreamArray(textVao, textBuffer);
    FloatAttribute(0, 3, sizeof(WorldTextVertex), offsetof(WorldTextVertex, position), false);
    FloatAttribute(1, 2, sizeof(WorldTextVertex), offsetof(WorldTextVertex, uv), false);
    FloatAttribute(2, 4, sizeof(WorldTextVertex), offsetof(WorldTextVertex, color), false);

    NewStreamArray(uiVao, uiBuffer);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position), false);
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv), false);
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color), false);
    FloatAttribute(3, 1, sizeof(UiVertex), offsetof(UiVertex, page), false);
    // Unbound so that later buffer or attribute calls cannot alter the UI's array.
    glBindVertexArray(0);

    fontTexture = MakeAlphaTexture(Font::kAtlasSize, Font::kAtlasSize, Font::Default().AtlasPixels().data());
    spriteTexture = MakeAlphaTexture(SpriteAtlas::kWidth, SpriteAtlas::kHeight, SpriteAtlas::Get().Pixels().data());
    Log::Info("gl: {} / {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    trianglesBetweenFlushes = GlPlatform::TrianglesBetweenFlushes();
    if (trianglesBetweenFlushes > 0)
        Log::Info("gl: a flush every {} triangles of meshes", trianglesBetweenFlushes);
    return true;
}

// Needs the GL context still current, here and for the programs, whose own destructors run after
// this body. The counts passed below must match the lengths of the arrays.
GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
        glDeleteBuffers(1, &gpu.instances);
    }
    const GLuint buffers[] = {shadowBuffer, particleBuffer, textBuffer, uiBuffer};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {shadowVao, particleVao, textVao, uiVao};
    glDeleteVertexArrays(4, arrays);
    const GLuint textures[] = {fontTexture, spriteTexture};
    glDeleteTextures(2, textures);
}

GLuint GlRenderer::MakeAlphaTexture(int width, int height, const std::uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed single bytes. With GL's default alignment of 4, a level 2 texels
    // wide would be read with 4 bytes per row instead of 2.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel: the alpha value arrives in red when a shader samples it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Levels made here, not by glGenerateMipmap: the software driver would compile a shader for
    // that while the game starts.
    int level = 1;
    for (const AlphaLevel& smaller : AlphaMipChain(width, height, pixels))
        glTexImage2D(GL_TEXTURE_2D, level++, GL_R8, smaller.width, smaller.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     smaller.texels.data());
    // This filter reads the smaller levels; GL treats a texture whose chain does not reach 1×1 as
    // incomplete and does not sample it properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Returns the GPU copy of a mesh, looked up by the mesh's address. A `vao` of 0 marks a new entry,
// which gets its names and instance attributes once; vertices and indices are sent again whenever
// the revision differs. On the early return nothing is bound, so the caller binds the array
// itself.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[&mesh];
    if (gpu.vao && gpu.revision == mesh.revision())
        return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glGenBuffers(1, &gpu.instances);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
        // A matrix attribute takes one location per column: 3 to 6, at byte offsets 0, 16, 32 and
        // 48. The colour follows at location 7.
        for (int column = 0; column < 4; ++column)
            FloatAttribute(3 + column, 4, sizeof(MeshInstance), column * sizeof(Vec4), true);
        FloatAttribute(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), true);
    }
    // An entry that is only being refreshed has not bound its array yet, and the calls below write
    // into whichever one is bound.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), false);
    FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), false);
    FloatAttribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, color), false);
    // The index buffer binding is stored in the vertex array, so drawing needs only the array
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.revision = mesh.revision();
    return gpu;
}

// Expects `program` to be in use already, as Set writes to the current program.
void GlRenderer::SetFog(const GlProgram& program, const FrameData& frame) const {
    const RenderSettings& s = frame.settings;
    program.Set("uCameraPos", frame.cameraPosition);
    program.Set("uFogColor", s.fogColor);
    // The end is kept at least 0.01 beyond the start, so the range never has zero width: start 50
    // and end 50 give 50 to 50.01. The third component switches fog on or off.
    program.Set("uFogRange", Vec3(s.fogStart, std::max(s.fogEnd, s.fogStart + 0.01f), s.fog ? 1.f : 0.f));
}

// Opaque meshes go first and fill the depth buffer; the blended passes then test against it
// without writing. Without a camera only the UI is drawn, over the clear colour.
void GlRenderer::Draw(const FrameData& frame) {
    lastWidth = static_cast<int>(frame.screen.x);
    lastHeight = static_cast<int>(frame.screen.y);
    const bool multisampled = target.Bind(lastWidth, lastHeight);
    glViewport(0, 0, lastWidth, lastHeight);
    // Both the scissor and the depth mask limit glClear. DrawUi leaves depth writes off, so
    // without the reset the previous frame's depth would survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (frame.hasCamera) {
        const Mat4 viewProjection = frame.projection * frame.view;
        DrawMeshes(frame, viewProjection);
        DrawShadows(frame, viewProjection);
        DrawParticles(frame, viewProjection);
        DrawText(frame, viewProjection);
    }
    DrawUi(frame);
    // Comes after the UI, so that the UI is part of the resolved picture.
    if (multisampled)
        target.Resolve();
    glBindVertexArray(0);
}

// One instanced call per batch, counting only the first batchCount entries, since the vector may
// hold more than this frame uses.
void GlRenderer::DrawMeshes(const FrameData& frame, const Mat4& viewProjection) {
    if (frame.batchCount == 0)
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Faces are wound clockwise as seen from outside in our left-handed view.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    meshProgram.Use();
    meshProgram.Set("uViewProjection", viewProjection);
    meshProgram.Set("uLightDirection", glm::normalize(frame.settings.lightDirection));
    meshProgram.Set("uLightColor", frame.settings.lightColor);
    meshProgram.Set("uAmbient", frame.settings.ambientColor);
    // Taken as offset plus factor × row, (720, -1) turns row 0.5 into 719.5 in an upside-down
    // target 720 high, while (0, 1) leaves rows as they are.
    meshProgram.Set("uRowFromBottom", target.UpsideDown() ? Vec2(lastHeight, -1) : Vec2(0, 1));
    SetFog(meshProgram, frame);

    long trianglesSinceFlush = 0;
    for (int i = 0; i < frame.batchCount; ++i) {
        const MeshBatch& batch = frame.batches[i];
        GpuMesh& gpu = Upload(*batch.mesh);
        glBindVertexArray(gpu.vao);
        // New storage under the same buffer name: the attributes set in Upload refer to the name
        // and stay valid.
        Stream(gpu.instances, batch.instances.size() * sizeof(MeshInstance), batch.instances.data());
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        // Flushes fall only between batches. With a limit of 10000, a batch of 1000 boxes of 12
        // triangles counts 12000 and flushes right after it, however far it overshoots.
        trianglesSinceFlush += static_cast<long>(gpu.indexCount / 3) * static_cast<long>(batch.instances.size());
        if (trianglesBetweenFlushes > 0 && trianglesSinceFlush >= trianglesBetweenFlushes) {
            glFlush();  // the rasteriser threads start on these while the next are sorted
            trianglesSinceFlush = 0;
        }
    }
    // The later passes do not promise a winding, so culling must not reach them.
    glDisable(GL_CULL_FACE);
}

// Draws the blobs as blended quads over the meshes, testing depth but not writing it, so
// overlapping shadows darken each other instead of cutting each other off.
void GlRenderer::DrawShadows(const FrameData& frame, const Mat4& viewProjection) {
    if (frame.shadows.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the quads towards the viewer in depth, so that they win over the ground
    // they lie on instead of flickering against it.
    glPolygonOffset(-1, -4);
    shadowProgram.Use();
    shadowProgram.Set("uViewProjection", viewProjection);
    SetFog(shadowProgram, frame);
    glBindVertexArray(shadowVao);
    Stream(shadowBuffer, frame.shadows.size() * sizeof(BlobShadow), frame.shadows.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.shadows.size()));
    // Left on, the offset would also shift the particles and text.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Particles are blended in the order the frame lists them, with no sorting here; meshes in front
// hide them, but they do not hide each other.
void GlRenderer::DrawParticles(const FrameData& frame, const Mat4& viewProjection) {
    if (frame.particles.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particleProgram.Use();
    particleProgram.Set("uViewProjection", viewProjection);
    // The camera's axes go in as uniforms because an instance holds only a centre, a size and a
    // colour, with no orientation.
    particleProgram.Set("uCameraRight", frame.cameraRight);
    particleProgram.Set("uCameraUp", frame.cameraUp);
    SetFog(particleProgram, frame);
    glBindVertexArray(particleVao);
    Stream(particleBuffer, frame.particles.size() * sizeof(ParticleInstance), frame.particles.data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(frame.particles.size()));
}

// Draws all world text in one call, every three vertices forming a triangle, so the frame must
// supply them in threes.
void GlRenderer::DrawText(const FrameData& frame, const Mat4& viewProjection) {
    if (frame.text.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    textProgram.Use();
    textProgram.Set("uViewProjection", viewProjection);
    // The sampler is given the texture unit's number, which matches GL_TEXTURE0 below.
    textProgram.Set("uAtlas", 0);
    SetFog(textProgram, frame);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(textVao);
    Stream(textBuffer, frame.text.size() * sizeof(WorldTextVertex), frame.text.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.text.size()));
}

// Draws the painter's vertices with depth testing off, so later ranges cover earlier ones. The
// vertices are uploaded once, and each range draws its own slice under its own clip.
void GlRenderer::DrawUi(const FrameData& frame) {
    if (!frame.ui || frame.ui->Vertices().empty())
        return;
    const UiPainter& ui = *frame.ui;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.Use();
    uiProgram.Set("uScreen", frame.screen);
    uiProgram.Set("uSprites", 0);
    uiProgram.Set("uFont", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Leaves unit 0 active for later code that binds a texture without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    Stream(uiBuffer, ui.Vertices().size() * sizeof(UiVertex), ui.Vertices().data());
    for (const UiDrawRange& range : ui.Ranges()) {
        if (range.vertexCount == 0)
            continue;
        if (range.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes with an error and keeps the old rectangle; clamped
            // to 0, an inverted clip simply draws nothing.
            const Vec2 size = glm::max(range.clip.size(), Vec2(0));
            const auto bottom = static_cast<GLint>(range.clip.min.y);
            const auto rows = static_cast<GLsizei>(size.y);
            // Scissor rows count from the framebuffer's bottom, so an upside-down target needs the
            // rectangle mirrored: height 720, bottom 100 and 50 rows give 570.
            glScissor(static_cast<GLint>(range.clip.min.x), target.UpsideDown() ? lastHeight - bottom - rows : bottom,
                      static_cast<GLsizei>(size.x), rows);
        } else {
            // An earlier clipped range may have left the scissor on.
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.firstVertex), static_cast<GLsizei>(range.vertexCount));
    }
    // Otherwise the last clip would also limit the resolve that follows in Draw.
    glDisable(GL_SCISSOR_TEST);
}

// Copies the last drawn frame from the back buffer as RGBA, top row first. Call it after Draw and
// before the buffers are swapped, since a swap leaves the back buffer's contents undefined. On
// failure `rgba` is untouched, though width and height are already set.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = lastWidth;
    height = lastHeight;
    if (width <= 0 || height <= 0)
        return false;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    while (glGetError() != GL_NO_ERROR) {
    }  // errors of earlier calls must not fail the read-back
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL's rows start at the bottom, PNG's at the top; the window has no transparency.
    rgba.resize(bottomUp.size());
    // Row y of the result comes from row height - 1 - y: with 3 rows, result row 0 is GL's row 2.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &rgba[y * row]);
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

}  // namespace engine
