// Location buttons bound at start, each to its own index.
#include "menus/ChooseLevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "menus/ConnectingServer.h"

void ChooseLevelPanel::BindButtons() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].button) {
            engine::Log::Error("location button {} of '{}' has no button", i, gameObject().name);
            continue;
        }
        // The index is captured by value, so each button keeps its own, and the Ref turns a click
        // into nothing once the panel is gone.
        buttons[i].button->onClick.AddListener([panel = engine::Ref<ChooseLevelPanel>(this), i] {
            if (panel)
                panel->ChooseLocation(static_cast<int>(i));
        });
    }
}

void ChooseLevelPanel::ChooseLocation(int i) {
    if (i < 0 || i >= static_cast<int>(buttons.size())) {
        engine::Log::Error("'{}' has no location button {}", gameObject().name, i);
        return;
    }
    if (!connecting) {
        engine::Log::Error("'{}' has no connection screen to open a location with", gameObject().name);
        return;
    }
    connecting->gameObject().SetActive(true);
    // locationName is used as a scene name: the connection screen fills its bar first, then asks
    // the scene manager to load that name.
    connecting->StartTimer(buttons[static_cast<size_t>(i)].locationName);
    // Hiding the parent hides this panel too, so it comes last, after the connection has started.
    if (engine::Transform* parent = transform().parent())
        parent->gameObject().SetActive(false);
}
