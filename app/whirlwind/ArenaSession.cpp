// Per-arena flags and the screen trace.
#include "app/whirlwind/ArenaSession.h"

#include "control/Autopilot.h"
#include "control/PlayerController.h"
#include "control/TooBigPropCue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/sdk/BannerStrip.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "match/GameManager.h"
#include "menus/ShopPanel.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The screen's panels by their object names in the arenas, the menu and the shop.
constexpr const char* kPanels[] = {"TimerPanel",     "DeathPanel",       "ComplitePanel",          "GlobalLeaderBoard",
                                   "LocationsPanel", "ConnectingServer", "PrivacyPolicyOnStart",   "PrivacyPolicyPanel",
                                   "ShopPanel",      "BustersPanel",     "PlusPanelQuest",         "LoseCircle",
                                   "PanelLoad",      "PanelFinish",      "RewardedVideoAd",        "InterstitialAd",
                                   "PausePanel",     "PauseCountdown",   "PanelQuestionRewardsAds"};
// Read-outs whose text a test checks, by their object names: the menu's, the timer, the count
// back in, and the titles of the pause and settings panels (one word of each language).
constexpr const char* kTexts[] = {"BarText",       "PlayerLvlText", "TimerText",
                                  "CountdownText", "PauseTitle",    "SettingsTitle"};

// A button's centre in window pixels from the top-left, as a pointer would reach it.
nlohmann::json ScreenCentre(const engine::RectTransform& rect) {
    // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards, hence the
    // subtraction below. On a 1280x720 screen, corners (100, 20) and (300, 80) have the centre
    // (200, 50), reported as [200, 670].
    const auto corners = rect.WorldCorners();
    const engine::Vec2 centre = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
    const engine::Vec2 screen = engine::UiSystem::ScreenSize();
    return {static_cast<int>(centre.x), static_cast<int>(screen.y - centre.y)};
}

// A rectangle in window pixels from the top-left: left, top, right, bottom.
nlohmann::json ScreenRect(const engine::RectTransform& rect) {
    // Flipping y swaps the roles of the corners: the top comes from corner 1 and the bottom from
    // corner 0. On a 720 pixel high screen, a rectangle from (100, 20) to (300, 80) gives [100,
    // 640, 300, 700]. TraceUi picks single edges by these positions, so the order must stay.
    const auto corners = rect.WorldCorners();
    const float height = engine::UiSystem::ScreenSize().y;
    return {static_cast<int>(corners[0].x), static_cast<int>(height - corners[1].y), static_cast<int>(corners[2].x),
            static_cast<int>(height - corners[0].y)};
}

// Null both when no object has the name and when the object has no RectTransform, so callers need
// one test.
const engine::RectTransform* NamedRect(const char* name) {
    const engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

// Whether the player's tornado is in play and drawn: not swallowed, its effects playing and its
// name shown.
nlohmann::json PlayerState(const GameManager* manager) {
    // Without a manager or a player the result is JSON null, which TraceUi tells apart from a
    // player that is dead.
    const PlayerController* player = manager ? manager->playerController.Get() : nullptr;
    if (!player)
        return nullptr;
    // A missing effect or name label counts as not drawn, and a dead player is reported as not
    // visible whatever its effects do.
    const bool drawn = player->bodyEffect && player->bodyEffect->isPlaying() && player->playerNameText &&
                       player->playerNameText->gameObject().activeSelf();
    return {{"dead", player->isDead}, {"visible", !player->isDead && drawn}};
}

// A prop flashing as too big for the player, where it stands on the screen (pixels from the
// top-left) and whether it shows the flash colour now; null when none flashes.
nlohmann::json TooBigFlash(const GameManager* manager) {
    // Each step passes a null on to the next, so the single test before the projection covers a
    // missing manager, player, cue or prop.
    const PlayerController* player = manager ? manager->playerController.Get() : nullptr;
    const auto* cue = player ? player->GetComponent<TooBigPropCue>() : nullptr;
    const engine::GameObject* prop = cue ? cue->FlashingProp() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!prop || !camera)
        return nullptr;
    const engine::Vec3 at = camera->WorldToScreenPoint(prop->transform().position());
    const engine::Vec2 screen = engine::UiSystem::ScreenSize();
    return {{"name", prop->name},
            {"at", {static_cast<int>(at.x), static_cast<int>(screen.y - at.y)}},
            {"lit", cue->Lit(*prop)}};
}

}  // namespace

// Called from Awake and at the start of every Update. `arena` is set before OnArenaLoaded runs, so
// the flags are applied once to each manager found, not once a frame.
void ArenaSession::FindNewArena() {
    // The arena's manager goes with its scene; only then is there a new one to look for.
    if (arena)
        return;
    if (auto* manager = engine::FindObjectOfType<GameManager>()) {
        arena = manager;
        OnArenaLoaded(*manager);
    }
}

void ArenaSession::Update() {
    // The search comes first, so that the quit test and the trace already work with an arena that
    // appeared since the last frame.
    FindNewArena();
    if (flags.quitAtMatchEnd && arena && arena->levelComplite)
        engine::Application::Get().Quit(0);
    if (!flags.uiTrace.empty())
        TraceUi();
}

void ArenaSession::OnArenaLoaded(GameManager& manager) {
    // The count is part of the trace, so a reload of the same scene still shows as a change there.
    ++arenasLoaded;
    if (flags.matchSeconds > 0) {
        // The manager keeps its time in two parts: 90 seconds become 1 minute and 30 seconds, and
        // 45 become 0 and 45.
        manager.timerMinuts = std::floor(flags.matchSeconds / 60);
        manager.timerSeconds = flags.matchSeconds - manager.timerMinuts * 60;
    }
    // A player that already has an Autopilot keeps it as it is. `beginner` therefore counts only
    // together with `autoplay`, and only for a pilot added here.
    if (flags.autoplay && manager.playerController && !manager.playerController->GetComponent<Autopilot>()) {
        auto& pilot = manager.playerController->gameObject().AddComponent<Autopilot>();
        if (flags.beginner)
            pilot.PlayLikeABeginner();
    }
}

// Collects the whole state on every call but appends a line only when its text differs from the
// last one. Whatever is added to the state before the comparison can cause a line: while a prop
// flashes, each change of its pixel position or of its colour writes one.
void ArenaSession::TraceUi() {
    nlohmann::json state;
    state["scene"] = engine::SceneManager::Get().ActiveSceneName();
    state["arenasLoaded"] = arenasLoaded;
    nlohmann::json panels = nlohmann::json::object();
    // Every listed panel gets an entry, true or false, whereas a read-out that is not found is
    // left out of "texts" altogether.
    for (const char* name : kPanels)
        panels[name] = engine::GameObject::Find(name) != nullptr;
    state["panels"] = panels;
    // Whether the player's tornado is just back and cannot be swallowed (it blinks meanwhile).
    state["playerProtected"] = arena && arena->playerController && arena->playerController->IsProtected();
    state["tooBigFlash"] = TooBigFlash(arena.Get());
    nlohmann::json buttons = nlohmann::json::object();
    // Only buttons that can be pressed are listed here; "buttonRects" further down has the
    // disabled ones too. Both are keyed by object name, so of two buttons with the same name the
    // one visited last remains.
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
        if (button->IsInteractable())
            if (auto* rect = button->GetComponent<engine::RectTransform>())
                buttons[button->gameObject().name] = ScreenCentre(*rect);
    state["buttons"] = buttons;
    nlohmann::json fields = nlohmann::json::object();
    for (engine::InputField* field : engine::FindObjectsOfType<engine::InputField>())
        if (auto* rect = field->GetComponent<engine::RectTransform>())
            fields[field->gameObject().name] = {
                {"at", ScreenCentre(*rect)}, {"text", field->text()}, {"focused", field->isFocused()}};
    state["fields"] = fields;
    nlohmann::json texts = nlohmann::json::object();
    for (const char* name : kTexts)
        if (engine::GameObject* object = engine::GameObject::Find(name))
            if (auto* label = object->GetComponent<engine::Text>())
                texts[name] = label->text();
    state["texts"] = texts;
    // The "shop" key is there only while a ShopPanel exists, so a reader must allow for its
    // absence.
    if (ShopPanel::singleton)
        state["shop"] = {{"colorIndex", ShopPanel::singleton->colorIndex},
                         {"boosters", ShopPanel::singleton->AddLvlBoost()}};
    if (arena && arena->playerController) {
        const PlayerController& player = *arena->playerController;
        // Without an outside tornado the colour is reported as 0, 0, 0.
        const engine::Vec4 colour = arena->outsideTornado ? arena->outsideTornado->startColor : engine::Vec4(0);
        state["player"] = {{"name", player.playerNameText ? player.playerNameText->text : ""},
                           {"lvl", player.lvl},
                           {"colour", {colour.r, colour.g, colour.b}},
                           {"boosters", arena->AddLvlBoost()}};
    }
    nlohmann::json buttonRects = nlohmann::json::object();
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
        if (auto* rect = button->GetComponent<engine::RectTransform>())
            buttonRects[button->gameObject().name] = ScreenRect(*rect);
    state["buttonRects"] = buttonRects;
    // Index 3 of ScreenRect is the bottom edge; for the banner below, index 1 is the top edge.
    // Both count downwards from the top of the window, so they can be compared directly.
    if (const engine::RectTransform* joystick = NamedRect("JoystickArea"))
        state["joystickBottom"] = ScreenRect(*joystick)[3];
    if (const auto* banner = engine::FindObjectOfType<engine::BannerStrip>())
        if (const engine::RectTransform* strip = NamedRect("BannerStrip"))
            state["banner"] = {{"shown", banner->showing()}, {"top", ScreenRect(*strip)[1]}};
    // PlayerState gives a value only when the arena has a player, the same condition under which
    // "player" was filled above. Merging with update keeps the name, level, colour and boosters,
    // which an assignment would drop.
    if (const nlohmann::json alive = PlayerState(arena.Get()); !alive.is_null())
        state["player"].update(alive);
    const engine::Mixer& mixer = engine::AudioSystem::Get().mixer();
    state["sound"] = !mixer.IsMuted(engine::AudioBus::Sound);
    state["music"] = !mixer.IsMuted(engine::AudioBus::Music);
    state["paused"] = engine::Time::paused();
    // The text is taken before the frame number goes in; with the number inside, every frame would
    // differ and write a line. The JSON library keeps object keys sorted, so equal states give
    // equal text.
    const std::string text = state.dump();
    if (text == lastTrace)
        return;
    // Remembered before the write, so a file that cannot be opened logs an error once for each
    // change of state rather than on every frame, and the failed line is not tried again.
    lastTrace = text;
    state["frame"] = engine::Time::frameCount();
    // Opened for appending and closed again for each line, so earlier lines stay and a test can
    // read each one while the game is still running.
    std::ofstream out(flags.uiTrace, std::ios::app);
    out << state.dump() << '\n';
    if (!out)
        engine::Log::Error("cannot append to the screen trace {}", flags.uiTrace);
}
