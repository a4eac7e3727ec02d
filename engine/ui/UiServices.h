// Puts input, UI and the URL launcher's reaper into the application, and connects the input to
// the window's event pump when there is a window. The game calls it once, after the window and
// renderer exist and before the first scene loads; tests need not (the systems add themselves).
#pragma once

namespace engine {

class Application;

class UiServices {
public:
    static void Install(Application& application);
};

}  // namespace engine
