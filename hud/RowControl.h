// One row of the global leaderboard: the name and score of the entry at its rank. It takes a
// snapshot of the leaderboard each time it is shown and fills itself a moment later; a row
// whose rank has no entry hides itself. The player's own row shows in gold.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/sdk/LeaderboardEntry.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <vector>

namespace engine {
class Text;
}

class GameManager;

class RowControl : public engine::Component {
public:
    std::int32_t _index = 0;  // the rank shown; 0 is the highest score
    engine::Ref<engine::Text> _namePlayer;
    engine::Ref<engine::Text> _scorePlayer;
    engine::Ref<GameManager> gameManager;          // found when the row is shown
    std::vector<engine::LeaderboardEntry> scores;  // highest score first

    static constexpr float kFillDelay = 0.1f;  // seconds
    // The tint of the player's own row, here and in the results.
    static constexpr engine::Vec4 kOwnRowTint{1.f, 0.8f, 0.25f, 1.f};

    void FillRow();

protected:
    void OnEnable() override;

private:
    engine::Routine FillLater();
};
