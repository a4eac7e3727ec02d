// The frame system that draws: each frame it gathers the enabled cameras, mesh renderers,
// particle systems and text meshes, culls and batches them on the CPU, hands the batches to its
// backend (GL, or the null one of headless runs and tests), then lets every UI drawer paint.
// It writes the --screenshot PNG after the last frame.
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiPainter.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class TextMesh;
class UiDrawer;
class Window;
struct Aabb;
struct FrameData;

class RenderSystem : public FrameSystem {
    static inline bool skipVisualsWithoutGpu = false;

public:
    // The application's render system; a headless one (null backend) is added when there is
    // none yet, so components and UI work in tests without any set-up.
    static RenderSystem& Get();
    // The existing one or nullptr (also while the application shuts down); never creates.
    static RenderSystem* Find();

    // window may be null (headless); renderer null means the null backend.
    RenderSystem(Window* window, std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    RenderSettings settings;

    // Headless game runs and benchmarks draw nothing: with this set and no GPU, frames are not
    // built and particles are not simulated (their play state and colours still change). Tests of
    // the renderer leave it off and read the null backend's counts.
    static void SkipVisualsWithoutGpu(bool skip) { skipVisualsWithoutGpu = skip; }
    static bool VisualsSkipped();

    // Window pixels: the window's drawable size, or the options' window size when headless.
    Vec2 ScreenSize() const;
    bool HasGpu() const;  // false for the null backend

    void AddUiDrawer(UiDrawer* drawer);
    void RemoveUiDrawer(UiDrawer* drawer);

    // Components register themselves while enabled.
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(MeshRenderer* renderer);
    void Remove(MeshRenderer* renderer);
    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);
    void Add(TextMesh* text);
    void Remove(TextMesh* text);
    const std::vector<Camera*>& Cameras() const { return cameras; }

    const FrameStats& LastFrameStats() const { return stats; }
    const UiPainter& Painter() const { return painter; }

    // Writes the last rendered frame as a PNG; false (with a log line) when it cannot.
    bool SaveScreenshot(const std::string& path);
    // F12 saves the frame just drawn to the data directory's "screenshots" folder.
    void SaveScreenshotOnKey();

    void Render() override;
    void EndFrame() override;

private:
    struct Scratch;
    void BuildFrame(FrameData& frame, const Camera& camera);
    void AddShadow(FrameData& frame, const Aabb& world);
    void AddText(FrameData& frame, const TextMesh& label);
    // The distance from the camera past which a mesh cannot change a pixel (infinity when there
    // is none). Past the fog's end a mesh shows nothing but the fog's colour; where the frame is
    // cleared to that same colour, everything it could cover there is fog-coloured too (the
    // ground and other meshes, and the blended particles and blob shadows fade into the fog as
    // well), so it would paint what is already there. World text is fogged only half-way: a mesh
    // nearer than the farthest label could hide one and is kept.
    float FogHidesBeyond(const FrameData& frame) const;

    Window* window;
    std::unique_ptr<Renderer> backend;
    UiPainter painter;
    FrameStats stats;
    std::vector<UiDrawer*> uiDrawers;
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TextMesh*> textMeshes;
    std::unique_ptr<Scratch> scratch;  // reused every frame so that batching allocates nothing
    long framesRendered = 0;
};

}  // namespace engine
