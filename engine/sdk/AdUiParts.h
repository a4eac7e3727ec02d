// The few UI pieces the simulated ads draw themselves with (the ad network's own screens, not
// the game's): a top-level canvas over everything, placed rectangles, pictures and texts.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAlignment.h"

#include <string>
#include <string_view>

namespace engine {

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;

namespace adui {

// A root object kept across scene loads with a canvas drawn at `sortingOrder`.
Canvas& RootCanvas(const std::string& name, int sortingOrder);
RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position);
RectTransform& Fill(const std::string& name, RectTransform& parent);
Image& Picture(RectTransform& rect, Sprite sprite, Vec4 colour);
Text& Words(RectTransform& rect, std::string_view content, float fontSize, Vec4 colour = Vec4{1},
            TextAlignment alignment = TextAlignment::MiddleCenter);
// Russian when the device speaks it, English otherwise.
const char* Pick(const char* rus, const char* eng);
// The same for a text that may have no Russian: then `eng` in every language.
const std::string& Pick(const std::string& rus, const std::string& eng);

}  // namespace adui
}  // namespace engine
