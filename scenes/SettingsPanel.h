// The menu's settings panel, which the settings button opens: a title, a column of rows (the
// privacy policy's row first; further settings add theirs with AddSettingsRow) and a close
// button. Hidden until opened.
#pragma once

#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace scenes {

struct SettingsPanel {
    engine::GameObject* panel = nullptr;    // shown and hidden as a whole
    engine::RectTransform* rows = nullptr;  // the column of rows, top down
    engine::Button* close = nullptr;
    engine::Button* privacyPolicy = nullptr;  // the first row's button
};

SettingsPanel BuildSettingsPanel(engine::RectTransform& canvas);

// A new row under the last one: a caption at the left (Russian and English), and the row's
// element, into which the caller puts its control at the right.
engine::RectTransform& AddSettingsRow(SettingsPanel& panel, const std::string& name, const char* rus, const char* eng);

// The rows of sound, music and the language, each with its toggle at the right.
void AddSoundAndLanguageRows(SettingsPanel& panel);

}  // namespace scenes
