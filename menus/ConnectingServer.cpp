// The connection screen's routine: one step at once, then one after each end of a frame, until
// the scene change removes the screen.
#include "menus/ConnectingServer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <cmath>

std::string ConnectingServer::FormatProcent(float elapsed, float connectingTime) {
    // Truncated as a double: a long frame over a tiny connectingTime stays a number, not an
    // integer overflow.
    return fmt::format("{:.0f}%", std::trunc(static_cast<double>(elapsed) / connectingTime * 100));
}

void ConnectingServer::StartTimer(const std::string& name) {
    sceneName = name;
    StartRoutine(Connect());
}

engine::Routine ConnectingServer::Connect() {
    for (;;) {
        Step();
        co_await engine::EndOfFrame{};
    }
}

void ConnectingServer::Step() {
    if (elapsed < connectingTime) {
        elapsed += engine::Time::deltaTime();
        UpdateProgress();
        return;
    }
    // The request is repeated on every later step until the load replaces this screen; a name
    // the game has no scene for is refused with one error line, not one per frame.
    if (sceneName == refusedScene)
        return;
    if (!engine::SceneManager::Get().LoadScene(sceneName))
        refusedScene = sceneName;
}

void ConnectingServer::UpdateProgress() {
    if (bar)
        bar->fillAmount(elapsed / connectingTime);
    if (procent)
        procent->text(FormatProcent(elapsed, connectingTime));
}
