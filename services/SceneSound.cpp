// Settings, the tune and click sounds of a scene.
#include "services/SceneSound.h"

#include "engine/ui/Button.h"
#include "services/GameAudio.h"
#include "services/GameSettings.h"

void SceneSound::Awake() {
    GameSettings::ApplyStored();
    GameAudio::PlayMusic(music);
    clickListener = engine::Button::anyClick.AddListener([] { GameAudio::Play(GameSound::Click); });
}

void SceneSound::OnDestroy() {
    engine::Button::anyClick.RemoveListener(clickListener);
}
