// One frame's worth of drawing, built on the CPU by the render system (culled, batched) and
// handed to the backend. The null backend ignores it; the GL backend uploads and draws it.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

#include <vector>

namespace engine {

class Mesh;
class UiPainter;

struct MeshInstance {
    Mat4 model;
    Vec4 color;
};

// Every visible instance of one mesh: one instanced draw call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::vector<MeshInstance> instances;
};

struct BlobShadow {
    Vec3 centre;    // on the ground
    Vec2 radius;    // along world x and z
    float opacity;  // 0..1
};

struct ParticleInstance {
    Vec3 position;
    float size;
    Vec4 color;
};

struct WorldTextVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

struct FrameData {
    Vec2 screen{0};
    bool hasCamera = false;
    Mat4 view{1}, projection{1};
    Vec3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    Vec4 clearColor{0, 0, 0, 1};
    RenderSettings settings;
    std::vector<MeshBatch> batches;  // only the first batchCount are in use this frame
    int batchCount = 0;
    std::vector<BlobShadow> shadows;
    std::vector<ParticleInstance> particles;
    std::vector<WorldTextVertex> text;
    const UiPainter* ui = nullptr;
};

}  // namespace engine
