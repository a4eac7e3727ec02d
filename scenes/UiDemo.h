// A scene that shows the UI over a 3D view: a small street with a particle tornado and its
// label, and a canvas with a button, Russian and English text, a radial countdown, an input
// field, a draggable knob and a panel with Show/Hide triggers. With WHIRLWIND_UI_DEMO_REPORT
// set it keeps a JSON report of what the player did there (for the end-to-end test); F12
// writes a screenshot to WHIRLWIND_UI_DEMO_SCREENSHOT.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void BuildUiDemo(engine::Scene& scene);

}  // namespace scenes
