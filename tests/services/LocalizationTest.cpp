// Texts by key in the device's language, and elements that switch their own text or picture.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LocalizationBase.h"
#include "services/Localizations.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// Gives each test its own engine. Speak changes the language option and nothing else, so the tests
// can see who reads it again: GetTranslate does at each call, a Localizations element does not
// after its start.
class LocalizationTest : public ::testing::Test {
protected:
    void Speak(const char* lang) { engine.App().Options().lang = lang; }

    // Needs a loaded scene or one being loaded, since it creates an object. The entries are filled
    // in after the component is added, and the returned reference is good until that object is
    // destroyed.
    LocalizationBase& Table(std::vector<LocElement> elements) {
        auto& table = GameObject::Create("Localization").AddComponent<LocalizationBase>();
        table.elements = std::move(elements);
        return table;
    }

    testing_support::EngineFixture engine;
};

TEST_F(LocalizationTest, GivesTheFirstMatchingEntryInRussianAndEnglishForEveryOtherLanguage) {
    engine.Load("Loc", [&](engine::Scene&) {
        // An entry holds the key, the Russian text and the English text. The key "max" is there
        // twice to show that the first match wins.
        Table({{"DieCount", "Поглощено: ", "Swallowed: "}, {"max", "Макс.", "Max"}, {"max", "второй", "second"}});
    });
    struct Case {
        const char* lang;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"ru", "DieCount", "Поглощено: "},
        {"en", "DieCount", "Swallowed: "},
        {"other", "DieCount", "Swallowed: "},  // as the screen's elements fall back
        {"ru", "max", "Макс."},
        {"en", "max", "Max"},
        {"other", "max", "Max"},
        {"en", "Max", ""},
        {"ru", "missing", ""},
        {"en", "", ""},
    };
    for (const Case& c : cases) {
        Speak(c.lang);  // read again at every call
        EXPECT_EQ(LocalizationBase::GetTranslate(c.key), c.expected) << c.lang << " " << c.key;
    }
}

TEST_F(LocalizationTest, TheLastTableToWakeIsAskedAndNoTableGivesNothing) {
    engine.Load("Loc", [&](engine::Scene&) {});
    Speak("en");
    // Asked with a scene but no table: the answer is an empty text, the same as for a missing key.
    EXPECT_EQ(LocalizationBase::GetTranslate("max"), "");
    LocalizationBase& first = Table({{"max", "", "first"}});
    Table({{"max", "", "second"}});
    EXPECT_EQ(LocalizationBase::GetTranslate("max"), "second");
    // The instance is the second table here, the last to wake.
    engine::Destroy(LocalizationBase::instance->gameObject());
    // Lets the destruction go through before the next lookup.
    engine.Step();
    EXPECT_EQ(LocalizationBase::GetTranslate("max"), "") << "a table that is gone is not asked, nor the earlier one";
    // The first table is still there, so the empty answer above means it was not promoted, not
    // that it was gone too.
    EXPECT_TRUE(first.IsAlive());
}

TEST_F(LocalizationTest, ElementsShowRussianForRussianAndEnglishForEveryOtherLanguage) {
    struct Case {
        const char* lang;
        const char* text;
        engine::Sprite sprite;
    };
    const Case cases[] = {{"ru", "Играть", engine::Sprite::Circle},
                          {"en", "Play", engine::Sprite::Ring},
                          {"other", "Play", engine::Sprite::Ring}};
    // Loads the scene anew for each language, because an element makes its choice when it starts;
    // text and image are set again by each load.
    for (const Case& c : cases) {
        Speak(c.lang);
        engine::Text* text = nullptr;
        engine::Image* image = nullptr;
        engine.Load("Loc", [&](engine::Scene&) {
            auto& label = GameObject::Create("Label");
            label.AddComponent<engine::RectTransform>();
            text = &label.AddComponent<engine::Text>();
            auto& textSwitch = label.AddComponent<Localizations>();
            textSwitch.rusText = "Играть";
            textSwitch.engText = "Play";

            auto& picture = GameObject::Create("Picture");
            picture.AddComponent<engine::RectTransform>();
            image = &picture.AddComponent<engine::Image>();
            auto& pictureSwitch = picture.AddComponent<Localizations>();
            pictureSwitch.typeContent = ContentType::SPRITE;
            pictureSwitch.rusSprite = engine::Sprite::Circle;
            pictureSwitch.engSprite = engine::Sprite::Ring;
            // With the type set to SPRITE the texts are ignored, even when one is filled in.
            pictureSwitch.rusText = "not used for a picture";
        });
        EXPECT_EQ(text->text(), c.text) << c.lang;
        EXPECT_EQ(image->sprite, c.sprite) << c.lang;
        // Switches to a language with a different result: "ru" goes to "en", while "en" and
        // "other" go to "ru". Going from "other" to "en" would prove nothing, as both show "Play".
        Speak(c.lang[0] == 'r' ? "en" : "ru");
        engine.Step();
        EXPECT_EQ(text->text(), c.text) << "an element switches once, at its start";
    }
}

TEST_F(LocalizationTest, AnElementWithoutItsWidgetLogsOneErrorAndChangesNothing) {
    // Set up before the load, because the error is expected while the scene loads and no frame is
    // stepped afterwards.
    engine::LogCapture log;
    engine.Load("Loc",
                [&](engine::Scene&) { GameObject::Create("Bare").AddComponent<Localizations>().engText = "Play"; });
    EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace
