// Carries the command line's game flags into every arena the run loads, the first and each
// reload after "continue": the match length, the autopilot, and a trace of what the screen
// shows (panels, where the buttons and fields are, a few read-outs, the player's tornado) for
// tests that drive the real window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

class GameManager;

struct SessionFlags {
    float matchSeconds = 0;  // above 0: every match lasts this long instead of the arena's time
    bool autoplay = false;
    bool beginner = false;        // the autopilot plays like a person new to the game
    std::string uiTrace;          // a file to append a JSON line to whenever the screen's panels change
    bool quitAtMatchEnd = false;  // a headless run of one match ends with it
};

class ArenaSession : public engine::Component {
public:
    explicit ArenaSession(SessionFlags flags) : flags(std::move(flags)) {}

    // Before the match manager's first tick of a new arena, so the length it counts is ours.
    int ExecutionOrder() const override { return -1000; }

protected:
    void Awake() override { FindNewArena(); }
    void Update() override;

private:
    void FindNewArena();
    void OnArenaLoaded(GameManager& manager);
    void TraceUi();

    SessionFlags flags;
    engine::Ref<GameManager> arena;
    int arenasLoaded = 0;
    std::string lastTrace;
};
