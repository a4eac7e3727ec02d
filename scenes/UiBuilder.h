// The building blocks of the scenes' screens in reference canvas units (1080×1920): placed
// rectangles, pictures, texts and labeled buttons.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAlignment.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace scenes {

inline const engine::Vec4 kWhite{1, 1, 1, 1};

// A rectangle with point anchors and pivot at `anchor` of its parent.
engine::RectTransform& Element(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor,
                               engine::Vec2 size, engine::Vec2 position = engine::Vec2{0});
// An element filling its parent.
engine::RectTransform& FillElement(const std::string& name, engine::RectTransform& parent);

engine::Image& AddImage(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position, engine::Sprite sprite, engine::Vec4 color);

engine::Text& AddText(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor, engine::Vec2 size,
                      engine::Vec2 position, std::string_view content, float fontSize,
                      engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter,
                      engine::Vec4 color = kWhite);

// A label filling its parent.
engine::Text& Label(engine::RectTransform& parent, std::string_view content, float fontSize,
                    engine::Vec4 color = kWhite, engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);

// A rounded button tinted from `color`, with a label filling it.
struct LabeledButton {
    engine::Button& button;
    engine::Text& label;
};
LabeledButton AddButton(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position, engine::Vec4 color, std::string_view text, float fontSize);

}  // namespace scenes
