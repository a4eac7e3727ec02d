// Typing into an input field: focus by a press, UTF-8 text (Cyrillic too), Backspace by
// character, the character limit, Enter and a press elsewhere ending the edit, and an edit the
// player never confirmed ending when the window loses the focus, the scene changes or the game
// quits.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::InputField;
using engine::Key;
using engine::RectTransform;
using engine::Vec2;
using testing_support::UiFixture;

// Feeds injected text, keys, taps and window events to one input field and checks its text, its
// focus and what onEndEdit reports. The fixture builds the field with a label and a placeholder as
// child objects, and collects each reported text in "ended", so a missing or repeated report shows
// up. Injected input waits for the next frame. Type and Press run that frame themselves, while
// tests about the order within one frame inject several events and then step once.
const Vec2 kField{270.5f, 479.5f};
// The field is 300×60 px on screen, y 450..510, so this point is well below it.
const Vec2 kElsewhere{270.5f, 100.5f};

// Asks the application to quit from a game step, as the quit of a window or a signal comes in
// the middle of a frame.
class QuitWhenAsked : public engine::Component {
public:
    // Set by the test and read in the next Update, so Quit is called from inside a running frame
    // and not before it.
    bool ask = false;

protected:
    void Update() override {
        if (ask)
            engine::Application::Get().Quit(0);
    }
};

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Load([this](RectTransform& canvas) {
            engine::Image& box = UiFixture::AddImage("Field", canvas, {0.5f, 0.5f}, {600, 120});
            field = &box.gameObject().AddComponent<InputField>();
            engine::GameObject& label = engine::GameObject::Create("Text", &box.transform());
            label.AddComponent<RectTransform>().Stretch();
            shown = &label.AddComponent<engine::Text>();
            engine::GameObject& hint = engine::GameObject::Create("Placeholder", &box.transform());
            hint.AddComponent<RectTransform>().Stretch();
            placeholder = &hint.AddComponent<engine::Text>();
            placeholder->text("Your name");
            field->textComponent = shown;
            field->placeholder = placeholder;
            quitter = &canvas.gameObject().AddComponent<QuitWhenAsked>();
        });
        // Each end of an edit adds one entry, even when the text is empty.
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
    }

    void Type(std::string_view text) {
        Input::InjectText(text);
        ui.Step();
    }
    // The key goes down and up within one frame, and the press must still count.
    void Press(Key key) {
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        ui.Step();
    }

    UiFixture ui;
    InputField* field = nullptr;
    engine::Text* shown = nullptr;
    engine::Text* placeholder = nullptr;
    QuitWhenAsked* quitter = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusFromAPress) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    ui.Tap(kField);
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(placeholder->enabled()) << "the hint goes while editing";
    // The text typed before the tap was dropped, not kept for later: the result is "Tornado" and
    // not "ignoredTornado".
    Type("Tornado");
    EXPECT_EQ(field->text(), "Tornado");
    EXPECT_EQ(shown->text(), "Tornado");
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharactersOfAnyLength) {
    ui.Tap(kField);
    Type("Ая€😀b");  // 2-, 3- and 4-byte characters
    struct Step {
        std::string after;
    };
    // One Backspace removes 1, 4, 3, 2 and 2 bytes in turn. The last one meets an empty text and
    // leaves it empty.
    const Step steps[] = {{"Ая€😀"}, {"Ая€"}, {"Ая"}, {"А"}, {""}, {""}};
    for (const Step& step : steps) {
        Press(Key::Backspace);
        EXPECT_EQ(field->text(), step.after);
    }
}

TEST_F(InputFieldTest, TextAndBackspaceInOneFrameApplyInOrder) {
    ui.Tap(kField);
    // "Ёж" goes in, two Backspaces remove both letters, then "ук" follows. Handling all the text
    // before the keys would leave "Ёж", and the keys before the text would leave "Ёжук".
    Input::InjectText("Ёж");
    Input::InjectKey(Key::Backspace, true);
    Input::InjectKey(Key::Backspace, true, /*repeat=*/true);  // held: the repeat deletes too
    Input::InjectText("ук");
    ui.Step();
    EXPECT_EQ(field->text(), "ук");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    struct Case {
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    // "Приве" is five characters but ten bytes. Text that does not fit is cut, not refused whole:
    // "При" leaves room for two letters of "вет". A limit of 0 means no limit.
    const Case cases[] = {
        {5, {"Привет, мир"}, "Приве"},
        {5, {"При", "вет"}, "Приве"},
        {3, {"ab", "ЖЖ"}, "abЖ"},
        {0, {"без предела"}, "без предела"},
    };
    for (const Case& c : cases) {
        field->text("");
        field->characterLimit = c.limit;
        ui.Tap(kField);
        for (const std::string& text : c.typed)
            Type(text);
        EXPECT_EQ(field->text(), c.expected) << "limit " << c.limit;
        // Ends the edit, so the next case sets its text and limit on an unfocused field.
        Press(Key::Return);
    }
}

TEST_F(InputFieldTest, SetTextIsCutToTheLimitAndReadsBack) {
    field->characterLimit = 4;
    // The setter cuts the text to the limit and updates the label and placeholder at once; no
    // frame runs before the checks.
    field->text("Смерч над городом");
    EXPECT_EQ(field->text(), "Смер");
    EXPECT_EQ(shown->text(), "Смер");
    EXPECT_FALSE(placeholder->enabled());
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenBytesAreNotTyped) {
    ui.Tap(kField);
    // The literal is split because a hex escape takes in every hex digit after it, and "\xffc"
    // would read the c as part of the number. The tab, the 0x7f, the newline and the 0xff byte,
    // which never occurs in UTF-8, are all dropped.
    Type(std::string("a\tb\x7f") + "\xff" + "c\n");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, EnterEndsEditingWithTheText) {
    ui.Tap(kField);
    Type("Вихрь");
    Input::InjectKey(Key::Return, true);
    Input::InjectText("after");  // typed after Enter in the same frame: not for this field
    ui.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Вихрь"}));
    EXPECT_EQ(field->text(), "Вихрь");
    Type("more");
    EXPECT_EQ(field->text(), "Вихрь") << "no focus, no typing";
}

TEST_F(InputFieldTest, PressElsewhereEndsEditingOnce) {
    ui.Tap(kField);
    Type("x");
    ui.Tap(kElsewhere);
    EXPECT_FALSE(field->isFocused());
    // The edit is already over, so a second tap outside must not report it again.
    ui.Tap(kElsewhere);
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));
    EXPECT_EQ(engine::EventSystem::Get().currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, PlaceholderReturnsWhenLeftEmpty) {
    ui.Tap(kField);
    Type("a");
    Press(Key::Backspace);
    // The keypad's Enter ends the edit just as Return does, and the empty text is still reported.
    Press(Key::KeypadEnter);
    EXPECT_TRUE(placeholder->enabled());
    EXPECT_EQ(ended, (std::vector<std::string>{""}));
}

TEST_F(InputFieldTest, HidingTheFieldDropsFocusWithoutEndEdit) {
    ui.Tap(kField);
    Type("a");
    field->gameObject().SetActive(false);
    ui.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(ended.empty());
    field->gameObject().SetActive(true);
    // Being active again does not bring the focus back, so this text goes nowhere.
    Type("b");
    EXPECT_EQ(field->text(), "a");
}

TEST_F(InputFieldTest, LosingTheWindowFocusEndsEditingWithWhatWasTypedThatFrame) {
    ui.Tap(kField);
    Type("Вих");
    // Queued ahead of the focus loss in the same frame, so these letters must be in the text
    // before the edit ends.
    Input::InjectText("рь");
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::InjectEvent(focus);
    ui.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Вихрь"}));
    EXPECT_EQ(engine::EventSystem::Get().currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, ASceneLoadEndsEditingBeforeTheFieldGoes) {
    // Runs in addition to the listener from SetUp. The check inside proves nothing if it is never
    // called; the entry in "ended" below shows that the edit did end.
    field->onEndEdit.AddListener([this](const std::string&) {
        EXPECT_TRUE(field->isActiveAndEnabled()) << "the listeners see the scene still there";
    });
    ui.Tap(kField);
    Type("Смерч");
    ui.App().Scenes().LoadScene("Ui");
    // The scene changes during this frame, so the test does not touch the field afterwards.
    ui.Step();
    EXPECT_EQ(ended, (std::vector<std::string>{"Смерч"}));
}

TEST_F(InputFieldTest, QuittingEndsEditingWithTheTextTypedInTheLastFrame) {
    ui.Tap(kField);
    Type("Gale");
    Input::InjectText("s");
    quitter->ask = true;
    // Runs the frame directly to see its result: false, as the game quits in it. The same frame
    // takes in the "s", so the edit has to end after the typed text is applied.
    EXPECT_FALSE(ui.App().RunFrame());
    EXPECT_EQ(ended, (std::vector<std::string>{"Gales"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, NotInteractableRefusesFocus) {
    field->interactable = false;
    ui.Tap(kField);
    EXPECT_FALSE(field->isFocused());
    Type("a");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
