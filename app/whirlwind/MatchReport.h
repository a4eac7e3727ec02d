// Writes the result of a match as JSON: at the end of the match (then the run ends), or, for a
// run that stops earlier (--frames), when the run stops, marked as not completed. It also
// watches the player's tornado frame by frame to count how often it was swallowed and came back.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

class MatchReport : public engine::Component {
public:
    explicit MatchReport(std::string file) : file(std::move(file)) {}

    // For a run that ends before the match does. False when the report could not be written.
    bool WriteIfPending();
    // False once writing the report has failed (said in one error line).
    bool Succeeded() const { return !failed; }

protected:
    void Update() override;

private:
    void WatchPlayer();
    bool Write(bool completed);

    std::string file;
    bool written = false;
    bool failed = false;
    bool playerWasDead = false;
    int playerDeaths = 0;
    int playerReturns = 0;
    float firstPlayerDeathSeconds = -1;  // game time the player was first seen swallowed; < 0: never
    std::vector<float> deathSeconds;     // game time of every swallow of the player
    std::vector<float> returnSeconds;    // ... and of every return
};
