// Put in every scene: when the scene wakes it applies the stored settings (before any text
// chooses its language), starts the scene's tune, and gives every button click its sound.
#pragma once

#include "engine/core/Component.h"
#include "services/GameSound.h"

class SceneSound : public engine::Component {
public:
    GameSound music = GameSound::MusicMatch;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int clickListener = 0;
};
