// The table of scenes the game can load by name.
#include "scenes/Scenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/BodyDemo.h"
#include "scenes/City.h"
#include "scenes/Harbor.h"
#include "scenes/Menu.h"
#include "scenes/RenderDemo.h"
#include "scenes/Shop.h"
#include "scenes/UiDemo.h"

namespace scenes {

void RegisterAll(engine::SceneManager& manager) {
    // A scene with nothing in it: the frame loop alone, for timing and smoke runs.
    manager.RegisterScene("Empty", [](engine::Scene&) {});
    manager.RegisterScene("Menu", BuildMenu);
    manager.RegisterScene("Shop", BuildShop);
    manager.RegisterScene("City", [](engine::Scene& scene) { BuildCity(scene); });
    manager.RegisterScene("Harbor", BuildHarbor);
    manager.RegisterScene("RenderDemo", BuildRenderDemo);
    manager.RegisterScene("UiDemo", BuildUiDemo);
    manager.RegisterScene("BodyDemo", BuildBodyDemo);
}

}  // namespace scenes
