// The "connecting to the server" screen in front of every arena: a bar and a percentage run for
// connectingTime seconds of frame time, then the named scene is loaded. Nothing goes over the
// network; the wait is the screen's whole job.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class ConnectingServer : public engine::Component {
public:
    engine::Ref<engine::Image> bar;     // fill in [0, 1]
    engine::Ref<engine::Text> procent;  // whole percent and "%"
    std::string sceneName;              // loaded at the end; set by StartTimer
    float connectingTime = 0;           // seconds
    float elapsed = 0;                  // never reset: a second StartTimer continues from here

    // The caller makes this screen's object active first.
    void StartTimer(const std::string& sceneName);

    // Progress text as the screen shows it: the truncated percentage, no clamp.
    static std::string FormatProcent(float elapsed, float connectingTime);

private:
    engine::Routine Connect();
    void Step();
    void UpdateProgress();

    std::string refusedScene;  // a name the scene manager does not know, asked for once only
};
