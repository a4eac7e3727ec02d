// The settings toggles: sound on/off, music on/off and the language (the system's, Russian,
// English). A click stores the new value at once and applies it at once; the labels always show
// the stored values, in the language in force: with their captions ("Sound: on") where the
// buttons stand alone, or only the values ("On") beside captions of their own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SettingsToggles : public engine::Component {
public:
    engine::Ref<engine::Button> soundButton;
    engine::Ref<engine::Text> soundText;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Text> musicText;
    engine::Ref<engine::Button> languageButton;  // steps System → Russian → English → System
    engine::Ref<engine::Text> languageText;
    bool captions = true;

    void ToggleSound();
    void ToggleMusic();
    void NextLanguage();
    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
};
