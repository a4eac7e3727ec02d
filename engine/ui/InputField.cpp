// Text editing from the frame's typed input.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kCaretBlinkSeconds = 0.53f;  // each half of the blink

// Typed text as it may enter a one-line field: valid characters only, no control characters.
bool Acceptable(char32_t codepoint) {
    return codepoint != kReplacementCharacter && codepoint >= 0x20 && codepoint != 0x7f &&
           !(codepoint >= 0x80 && codepoint < 0xa0);
}

// SDL shows an on-screen keyboard on phones and routes text events while text input runs.
void SetTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

void InputField::text(std::string_view value) {
    content.clear();
    size_t count = 0;
    for (const DecodedChar& decoded : Utf8::Decode(value)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit))
            break;
        Utf8::Append(content, decoded.codepoint);
        ++count;
    }
    Refresh();
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::InteractableAt(gameObject()))
        return;
    EventSystem& events = EventSystem::Get();
    if (events.currentSelectedGameObject() != &gameObject())
        events.SetSelectedGameObject(&gameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* events = EventSystem::Find();
    if (events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);  // tells OnDeselect, which ends the edit
    EndEdit();
}

void InputField::OnSelect() {
    if (focused || !interactable || !CanvasGroup::InteractableAt(gameObject()))
        return;
    focused = true;
    caretTime = 0;
    SetTextInput(true);
    Refresh();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnPointerDown(const PointerEventData&) {
    // Selection already happened on the press; this only keeps the press from passing through.
}

void InputField::EndEdit() {
    if (!focused)
        return;
    focused = false;
    SetTextInput(false);
    Refresh();
    onEndEdit.Invoke(content);
}

void InputField::Start() {
    Refresh();
}

void InputField::OnDisable() {
    // Hidden or torn down with its scene: the focus goes quietly, since end-edit listeners may
    // reach objects that are going away too.
    if (!focused)
        return;
    focused = false;
    SetTextInput(false);
    Refresh();
    if (EventSystem* events = EventSystem::Find(); events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
}

void InputField::Update() {
    if (!focused)
        return;
    caretTime += Time::unscaledDeltaTime();
    const std::string before = content;
    for (const TypedInput& typed : InputSystem::Get().Typed()) {
        if (!typed.text.empty()) {
            Append(typed.text);
        } else if (typed.key == Key::Backspace) {
            RemoveLastCharacter();
        } else if ((typed.key == Key::Return || typed.key == Key::KeypadEnter) && !typed.repeat) {
            DeactivateInputField();
            break;  // what follows Enter is no longer typed into this field
        }
    }
    if (content != before)
        onValueChanged.Invoke(content);
    // The player went to another window or app, which may close this one: what was typed is
    // kept as if Enter had been pressed.
    if (focused && InputSystem::Get().FocusLost())
        DeactivateInputField();
    Refresh();
}

void InputField::Append(std::string_view typed) {
    size_t count = Utf8::CountCodepoints(content);
    for (const DecodedChar& decoded : Utf8::Decode(typed)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit))
            return;
        if (!Acceptable(decoded.codepoint))
            continue;
        Utf8::Append(content, decoded.codepoint);
        ++count;
    }
}

void InputField::RemoveLastCharacter() {
    if (content.empty())
        return;
    const std::vector<DecodedChar> chars = Utf8::Decode(content);
    content.resize(chars.back().byteOffset);
}

void InputField::Refresh() {
    if (Text* shown = textComponent.Get()) {
        shown->text(content);
        const bool caretOn = std::fmod(caretTime, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
        shown->showCaret = focused && caretOn;
    }
    if (Graphic* hint = placeholder.Get())
        hint->enabled(content.empty() && !focused);
}

}  // namespace engine
