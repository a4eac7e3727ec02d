// The look shared by the arena's screens: the palette, panels, and texts and buttons that switch
// between Russian and English as they start.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace scenes {

inline const engine::Vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.78f};
inline const engine::Vec4 kOpaquePanelColour{0.08f, 0.1f, 0.16f, 0.96f};
inline const engine::Vec4 kScreenColour{0.07f, 0.09f, 0.14f, 1};
inline const engine::Vec4 kGreen{0.27f, 0.7f, 0.38f, 1};
inline const engine::Vec4 kBlue{0.25f, 0.5f, 0.9f, 1};
inline const engine::Vec4 kOrange{0.95f, 0.55f, 0.15f, 1};
inline const engine::Vec4 kGrey{0.4f, 0.43f, 0.5f, 1};
inline const engine::Vec4 kDim{0.8f, 0.84f, 0.9f, 1};

// A static text that switches to Russian or English at its start.
engine::Text& Localize(engine::Text& text, std::string rus, std::string eng);

// A rounded panel that lets pointers through.
engine::Image& Panel(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor, engine::Vec2 size,
                     engine::Vec2 position, engine::Vec4 colour = kPanelColour);

// A button whose label switches language.
engine::Button& LocalizedButton(const std::string& name, engine::RectTransform& parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Vec2 position, engine::Vec4 colour, const char* rus,
                                const char* eng, float fontSize = 54);

}  // namespace scenes
