// The pause of an arena: the pause button beside the menu button, the pause panel with Resume, Restart,
// Menu and the settings toggles, and the big 3-2-1 over the paused match. Also the settings
// toggles on their own, for any screen that offers them.
#pragma once

#include "engine/core/Math.h"

class ConnectingServer;
class MatchPause;
class SettingsToggles;

namespace engine {
class RectTransform;
}  // namespace engine

namespace scenes {

// Three toggles with their captions on the buttons, stacked downwards from `top` (the top edge
// of the first, from the parent's top centre), each `width` wide.
SettingsToggles& AddSettingsToggles(engine::RectTransform& parent, float top, float width);

// Before the connection screen is made, so that it draws over the pause panel.
MatchPause& PauseScreen(engine::RectTransform& canvas);

}  // namespace scenes
