// Scene-wide look of the 3D view: the one directional light, ambient light, fog and blob
// shadows. A scene sets these on RenderSystem::Get().settings when it is built.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct RenderSettings {
    Vec3 lightDirection = glm::normalize(Vec3(-0.4f, -1.f, 0.55f));  // where the light travels
    Vec3 lightColor{1.0f, 0.96f, 0.88f};
    Vec3 ambientColor{0.46f, 0.5f, 0.58f};
    bool fog = true;
    Vec3 fogColor{0.68f, 0.8f, 0.92f};
    float fogStart = 30;  // world units from the camera
    float fogEnd = 140;   // > fogStart; fully fogged from here on
    bool blobShadows = true;
    float shadowGroundHeight = 0;  // world y of the ground the blobs lie on
    float shadowStrength = 0.6f;   // opacity of a blob under an object standing on the ground
};

}  // namespace engine
