// A text label in the world (a name above a tornado): drawn with the UI font, turned to face
// the camera, anchored at its object's position by `alignment`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"

#include <string>

namespace engine {

class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string text, Vec4 color = Vec4(1), float characterSize = 1);
    ~TextMesh() override;

    std::string text;  // UTF-8
    Vec4 color{1};
    float characterSize = 1;                                // world units per em, times the object's scale
    TextAlignment alignment = TextAlignment::MiddleCenter;  // which point of the block sits at the object
    bool faceCamera = true;                                 // false: lies in the object's own x-y plane

    // Size of the block in world units (object scale included).
    Vec2 worldSize() const;
    float WorldScale() const;  // world units per layout pixel

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
