// A one-line text entry. A press on it gives it the keyboard; typed UTF-8 text is appended up
// to characterLimit characters (code points, 0 = no limit), Backspace removes the last
// character, Enter ends editing (onEndEdit), as does a press anywhere else, the window losing
// the focus, a scene load and the application's end (all of them before the scene goes).
// Hiding the field drops the focus without onEndEdit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {

class InputField : public Component, public ISelectHandler, public IDeselectHandler, public IPointerDownHandler {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty and the field is not focused
    int characterLimit = 0;    // most characters the text may hold; 0 = any number
    bool interactable = true;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return content; }
    // Cut to the character limit; does not count as an edit (no onValueChanged).
    void text(std::string_view value);
    bool isFocused() const { return focused; }

    // Takes the keyboard (selects the field in the event system).
    void ActivateInputField();
    // Gives the keyboard up; runs onEndEdit when it was focused.
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerDown(const PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Append(std::string_view typed);
    void RemoveLastCharacter();
    void Refresh();
    void EndEdit();

    std::string content;
    bool focused = false;
    float caretTime = 0;
};

}  // namespace engine
