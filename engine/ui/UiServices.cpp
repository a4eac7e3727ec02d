// Wiring of input, UI and platform services.
#include "engine/ui/UiServices.h"

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiServices::Install(Application& application) {
    InputSystem& input = InputSystem::Get();
    if (Window* window = application.GetSystem<Window>()) {
        // Gives layout a window size before anything is drawn: until the first DrawUi,
        // UiSystem::ScreenSize answers with this value.
        input.screenSize(window->DrawableSize());
        // The handler holds the input by reference, so the input system must outlive the window's
        // event delivery.
        window->AddEventHandler([&input](const SDL_Event& event) { input.HandleEvent(event); });
    }
    UiSystem::Get();
    EventSystem::Get();
    application.AddSystem(OpenUrl::CreateReaper());
}

}  // namespace engine
