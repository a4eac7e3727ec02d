// Gathering, culling and batching of one frame, UI painting, stats and the screenshot.
#include "engine/render/RenderSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDirectory.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameData.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiDrawer.h"
#include "engine/render/Window.h"

#include <stb/stb_image_write.h>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

// Objects register raw pointers here, and Render turns them into one FrameData: with a main
// camera, BuildFrame adds labels, then culled and batched meshes with their shadows, then
// particles. UI drawers paint next, the stats are counted from the finished lists, and the
// backend, if there is one, draws the frame. EndFrame takes any screenshot before it presents the
// window. The lists own nothing, so an object must remove itself before it dies.
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Removing an item that is not listed does nothing, so a component can call this on disable and
// again on destruction.
template <typename T>
void RemoveItem(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

}  // namespace

// Lives as long as the system so that the frame's lists keep their memory from one frame to the
// next. batchOf gives a mesh's index in frame.batches and is valid for the current frame only.
struct RenderSystem::Scratch {
    FrameData frame;
    std::unordered_map<const Mesh*, int> batchOf;
};

// When none is registered, adds a system without window or backend, so components can register in
// a headless run too.
RenderSystem& RenderSystem::Get() {
    if (RenderSystem* existing = Find())
        return *existing;
    auto& added = Application::Get().AddSystem(std::make_unique<RenderSystem>(nullptr, nullptr));
    return static_cast<RenderSystem&>(added);
}

// Null when there is no application or no system. Unlike Get it creates nothing, which is what
// teardown code needs.
RenderSystem* RenderSystem::Find() {
    return Application::Exists() ? Application::Get().GetSystem<RenderSystem>() : nullptr;
}

RenderSystem::RenderSystem(Window* shownIn, std::unique_ptr<Renderer> renderer)
    : window(shownIn), backend(std::move(renderer)), scratch(std::make_unique<Scratch>()) {
    painter.Begin(ScreenSize());
}

RenderSystem::~RenderSystem() = default;

// Without a window the size comes from the options, so UI still has a screen to lay itself out on.
Vec2 RenderSystem::ScreenSize() const {
    if (window)
        return window->DrawableSize();
    const ApplicationOptions& options = Application::Get().Options();
    return {options.windowWidth, options.windowHeight};
}

bool RenderSystem::HasGpu() const {
    return backend != nullptr;
}

void RenderSystem::AddUiDrawer(UiDrawer* drawer) {
    AddOnce(uiDrawers, drawer);
}
void RenderSystem::RemoveUiDrawer(UiDrawer* drawer) {
    RemoveItem(uiDrawers, drawer);
}
void RenderSystem::Add(Camera* camera) {
    AddOnce(cameras, camera);
}
void RenderSystem::Remove(Camera* camera) {
    RemoveItem(cameras, camera);
}
void RenderSystem::Add(MeshRenderer* renderer) {
    AddOnce(meshRenderers, renderer);
}
void RenderSystem::Remove(MeshRenderer* renderer) {
    RemoveItem(meshRenderers, renderer);
}
void RenderSystem::Add(ParticleSystem* system) {
    AddOnce(particleSystems, system);
}
void RenderSystem::Remove(ParticleSystem* system) {
    RemoveItem(particleSystems, system);
}
void RenderSystem::Add(TextMesh* text) {
    AddOnce(textMeshes, text);
}
void RenderSystem::Remove(TextMesh* text) {
    RemoveItem(textMeshes, text);
}

// A missing system counts as having no GPU.
bool RenderSystem::VisualsSkipped() {
    if (!skipVisualsWithoutGpu)
        return false;
    const RenderSystem* system = Find();
    return !system || !system->HasGpu();
}

void RenderSystem::Render() {
    if (skipVisualsWithoutGpu && !HasGpu())
        return;
    FrameData& frame = scratch->frame;
    frame.screen = ScreenSize();
    frame.settings = settings;
    // The batches themselves stay, with the memory of their instance lists. Entries from
    // batchCount on are left over from earlier frames, so loops must stop at batchCount and not at
    // batches.size().
    frame.batchCount = 0;
    frame.shadows.clear();
    frame.particles.clear();
    frame.text.clear();
    frame.hasCamera = false;
    // Holds for a frame without a camera; BuildFrame replaces it with the camera's background.
    frame.clearColor = Vec4(settings.fogColor, 1);
    stats = {};

    if (const Camera* camera = Camera::main())
        BuildFrame(frame, *camera);

    painter.Begin(frame.screen);
    // A drawer may remove itself (or another) while drawing: walk a copy.
    const std::vector<UiDrawer*> drawers = uiDrawers;
    // The copy may still name a drawer that has since been removed and destroyed, so the pointer
    // is looked up in the live list before it is followed.
    for (UiDrawer* drawer : drawers)
        if (std::find(uiDrawers.begin(), uiDrawers.end(), drawer) != uiDrawers.end())
            drawer->DrawUi(painter);
    frame.ui = &painter;

    // One draw call per batch: a 12-triangle mesh with 50 instances adds 1 call and 600 triangles.
    for (int i = 0; i < frame.batchCount; ++i) {
        const MeshBatch& batch = frame.batches[i];
        stats.drawCalls += 1;
        stats.triangles += batch.mesh->TriangleCount() * static_cast<long>(batch.instances.size());
    }
    auto countQuads = [&](std::size_t quads) {
        if (quads == 0)
            return;
        stats.drawCalls += 1;
        stats.triangles += 2 * static_cast<long>(quads);
    };
    countQuads(frame.shadows.size());
    countQuads(frame.particles.size());
    // AddText writes six vertices per glyph, so 60 vertices count as 10 quads, or 20 triangles.
    countQuads(frame.text.size() / 6);
    for (const UiDrawRange& range : painter.Ranges())
        if (range.vertexCount > 0) {
            stats.drawCalls += 1;
            stats.triangles += range.vertexCount / 3;
        }
    stats.particles = static_cast<int>(frame.particles.size());

    if (backend)
        backend->Draw(frame);
}

void RenderSystem::BuildFrame(FrameData& frame, const Camera& camera) {
    frame.hasCamera = true;
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix();
    frame.cameraPosition = camera.transform().position();
    frame.cameraRight = camera.transform().right();
    frame.cameraUp = camera.transform().up();
    frame.clearColor = camera.backgroundColor;
    const Frustum frustum(frame.projection * frame.view);

    // Labels come before meshes because FogHidesBeyond measures the corners they put into
    // frame.text.
    for (const TextMesh* label : textMeshes)
        AddText(frame, *label);
    const float hiddenBeyond = FogHidesBeyond(frame);

    auto& batchOf = scratch->batchOf;
    batchOf.clear();
    for (MeshRenderer* renderer : meshRenderers) {
        const Mesh* mesh = renderer->mesh.get();
        if (!mesh || mesh->indices.empty())
            continue;
        const Mat4& model = renderer->transform().localToWorldMatrix();
        const Aabb world = mesh->bounds().Transformed(model);
        // A mesh outside the view loses its blob shadow as well, unlike one hidden by fog below.
        if (!frustum.Intersects(world)) {
            ++stats.culledMeshes;
            continue;
        }
        if (std::sqrt(world.SquaredDistance(frame.cameraPosition)) > hiddenBeyond) {
            if (renderer->castShadows && settings.blobShadows)
                AddShadow(frame, world);  // the blob reaches out of the box, maybe out of the fog
            ++stats.culledMeshes;
            continue;
        }
        ++stats.visibleMeshes;
        // An existing entry is left alone and its index returned; a new mesh takes the next index.
        // Renderers of meshes A, B, A go into batches 0, 1, 0.
        auto [slot, added] = batchOf.try_emplace(mesh, frame.batchCount);
        if (added) {
            // Grows the list only when no batch of an earlier frame is left to reuse. A reused
            // batch still holds old instances, hence the clear.
            if (static_cast<int>(frame.batches.size()) <= frame.batchCount)
                frame.batches.emplace_back();
            frame.batches[frame.batchCount].mesh = mesh;
            frame.batches[frame.batchCount].instances.clear();
            ++frame.batchCount;
        }
        frame.batches[slot->second].instances.push_back({model, renderer->color});
        if (renderer->castShadows && settings.blobShadows)
            AddShadow(frame, world);
    }

    for (const ParticleSystem* system : particleSystems)
        for (const Particle& particle : system->Particles()) {
            Vec4 color = particle.color;
            color.a *= system->opacity * system->Fade(particle);
            // Fade is 0 at birth and at the end of life, so such particles are left out here and
            // are missing from stats.particles too.
            if (color.a <= 0.003f)
                continue;
            frame.particles.push_back({system->WorldPosition(particle), system->WorldSize(particle), color});
        }
}

// Distance past which a mesh can be skipped as fully fogged. That works only if the background has
// the fog's colour; against another one the mesh would show as a silhouette, so the limit is
// infinite. Text pushes the limit out, so that meshes in front of a far label are still drawn and
// can cover it: with fogEnd 140 and a corner 200 away it is 200 × 1.001 + 0.01 = 200.21.
float RenderSystem::FogHidesBeyond(const FrameData& frame) const {
    if (!settings.fog || Vec3(frame.clearColor) != settings.fogColor)
        return std::numeric_limits<float>::infinity();
    float beyond = std::max(settings.fogEnd, settings.fogStart + 0.01f);  // the range the shaders use
    for (const WorldTextVertex& corner : frame.text)
        beyond = std::max(beyond, glm::distance(corner.position, frame.cameraPosition));
    return beyond * 1.001f + 0.01f;  // a margin for the shaders' rounding of the distance
}

void RenderSystem::AddShadow(FrameData& frame, const Aabb& world) {
    const float ground = settings.shadowGroundHeight;
    const Vec3 size = world.Size();
    const float above = world.min.y - ground;
    if (above < -0.5f || size.x <= 0 || size.z <= 0)
        return;  // under the ground, or flat
    // The blob fades and widens as the object rises; a slight shift along the light hints at
    // its direction.
    const float fade = std::clamp(1 - above / (2 + size.y), 0.f, 1.f);
    // For an object 2 high, 1 above the ground, fade is 1 - 1/4 = 0.75, the radius is half the
    // size times 1.325, and a strength of 0.6 becomes 0.45. At 4 above the ground the blob is
    // gone. Slightly sunk objects clamp to a fade of 1.
    if (fade <= 0)
        return;
    const Vec3 light = settings.lightDirection;
    // Sideways travel of the light per unit of fall, times 18% of the object's height, at most 2.
    // Light (-0.4, -1, 0.55) on an object 2 high shifts the blob by (-0.144, 0.198). A light that
    // does not point down gets no shift, as the division would fail or reverse it.
    const Vec2 shift = glm::length(Vec2(light.x, light.z)) > 1e-4f && light.y < 0
                           ? Vec2(light.x, light.z) / -light.y * std::min(size.y * 0.18f, 2.f)
                           : Vec2(0);
    // Raised a little so that the blob does not flicker against a ground surface at the same
    // height.
    const Vec3 centre(world.Center().x + shift.x, ground + 0.02f, world.Center().z + shift.y);
    const Vec2 radius = Vec2(size.x, size.z) * 0.5f * (1.25f + 0.3f * (1 - fade));
    frame.shadows.push_back({centre, radius, settings.shadowStrength * fade});
}

// Lays the text out at the font's bake size and maps that flat layout into the world along right
// and up, which are the camera's axes for a label that faces it.
void RenderSystem::AddText(FrameData& frame, const TextMesh& label) {
    if (label.text.empty())
        return;
    const Font& font = Font::Default();
    const TextLayout layout = font.LayoutText(label.text, Font::kBakeSize, 0, label.alignment);
    const float scale = label.WorldScale();
    const Transform& t = label.transform();
    const Vec3 right = label.faceCamera ? frame.cameraRight : t.right();
    const Vec3 up = label.faceCamera ? frame.cameraUp : t.up();
    // The layout point that lands on the object's position. Layout y falls from 0 as lines go
    // down, hence the minus: a 200 × 40 layout with both factors 0.5 has its anchor at (100, -20).
    const Vec2 anchor(layout.size.x * HorizontalFactor(label.alignment),
                      -layout.size.y * VerticalFactor(label.alignment));
    const Vec3 origin = t.position();
    auto place = [&](Vec2 p) { return origin + right * ((p.x - anchor.x) * scale) + up * ((p.y - anchor.y) * scale); };
    for (const LaidOutGlyph& glyph : layout.glyphs) {
        // Glyphs without width, as a space may be, have nothing to draw.
        if (glyph.max.x <= glyph.min.x)
            continue;
        const Vec3 p00 = place(glyph.min), p01 = place({glyph.min.x, glyph.max.y});
        const Vec3 p11 = place(glyph.max), p10 = place({glyph.max.x, glyph.min.y});
        // Texture rows run down while layout y runs up, so uvMin belongs to the upper left corner
        // p01 and uvMax to the lower right p10.
        const Vec2 uv01 = glyph.uvMin, uv10 = glyph.uvMax, uv00{uv01.x, uv10.y}, uv11{uv10.x, uv01.y};
        // Two triangles that share the diagonal from p00 to p11.
        for (const auto& [p, uv] :
             {std::pair{p00, uv00}, {p01, uv01}, {p11, uv11}, {p00, uv00}, {p11, uv11}, {p10, uv10}})
            frame.text.push_back({p, uv, label.color});
    }
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!backend) {
        Log::Error("screenshot: nothing is drawn without a window (headless run); {} not written", path);
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!backend->ReadPixels(rgba, width, height)) {
        Log::Error("screenshot: cannot read the frame back; {} not written", path);
        return false;
    }
    // Encoded in memory and written with every step checked: a full disk shows only when the
    // file is flushed and closed, which the encoder's own file writing does not look at.
    std::vector<char> png;
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<const char*>(data);
        static_cast<std::vector<char>*>(context)->insert(static_cast<std::vector<char>*>(context)->end(), bytes,
                                                         bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("screenshot: cannot encode the frame; {} not written", path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("screenshot: cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    // The flush runs only after a full write, so errno belongs to the first step that failed. It
    // is saved because fclose may change it.
    const bool complete = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const int writeError = errno;
    // fclose stands first in the condition so that the file is closed even when the write has
    // failed.
    if (std::fclose(file) != 0 || !complete) {
        Log::Error("screenshot: cannot write {}: {}", path, std::strerror(complete ? errno : writeError));
        return false;
    }
    Log::Info("screenshot: {} ({}×{})", path, width, height);
    return true;
}

void RenderSystem::SaveScreenshotOnKey() {
    // Read past the game's input holds: a screenshot of a paused game is still wanted.
    if (!InputSystem::Get().GetKeyDown(Key::F12))
        return;
    const std::filesystem::path folder = DataDirectory::Get() / "screenshots";
    std::error_code error;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log::Error("screenshot: cannot create {}: {}", folder.string(), error.message());
        return;
    }
    SaveScreenshot((folder / fmt::format("{}-{}.png", Application::Get().Options().name, Time::frameCount())).string());
}

void RenderSystem::EndFrame() {
    // Counted before the check below, so with options.frames at 100 the screenshot shows the 100th
    // frame. If it cannot be saved, the application quits with code 1.
    ++framesRendered;
    SaveScreenshotOnKey();
    const ApplicationOptions& options = Application::Get().Options();
    if (!options.screenshot.empty() && framesRendered == options.frames)
        if (!SaveScreenshot(options.screenshot))
            Application::Get().Quit(1);
    // Presented last, since a swap may leave the back buffer's contents undefined for a
    // screenshot.
    if (window)
        window->Present();
}

}  // namespace engine
