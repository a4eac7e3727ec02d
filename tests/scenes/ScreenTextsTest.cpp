// Every static text of every screen, in Russian and in English, keeps its words whole: a word
// wider than its text's rectangle would be broken between two letters on screen, and a one-line
// text wider than its rectangle runs out of it over whatever stands beside. Names typed by
// players stay inside their places too.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"
#include "services/Localizations.h"
#include "support/EngineFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Room for the rounding of glyph advances.
constexpr float kSlack = 0.5f;

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
        path = up->gameObject().name + "/" + path;
    return path;
}

float WidthOf(const std::string& text, float fontSize) {
    return engine::Font::Default().LayoutText(text, fontSize).size.x;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class ScreenTextsTest : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {
protected:
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 60.f};
};

TEST_P(ScreenTextsTest, EveryWordFitsItsTextsWidth) {
    const auto& [scene, lang] = GetParam();
    engine.App().Options().lang = lang;
    scenes::RegisterAll(engine.Scenes());
    engine.Scenes().LoadSceneNow(scene);
    engine.Step(2);
    // Hidden panels have not started yet: their texts take their language now.
    std::vector<engine::Text*> texts;
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject& object) {
        for (Localizations* localized : object.GetComponents<Localizations>())
            localized->Switch();
        for (engine::Text* text : object.GetComponents<engine::Text>())
            texts.push_back(text);
        return true;
    });
    ASSERT_FALSE(texts.empty());
    for (const engine::Text* text : texts) {
        const float room = text->rectTransform().rect().width() + kSlack;
        const std::string& content = text->shown().text;
        if (text->wrap) {
            const engine::Rect rect = text->rectTransform().rect();
            const float height =
                engine::Font::Default().LayoutText(content, text->shown().fontSize, rect.width()).size.y;
            EXPECT_LE(height, rect.height() + kSlack)
                << "'" << content << "' has more lines than " << PathOf(text->gameObject()) << " holds";
            for (const std::string& word : Words(content))
                EXPECT_LE(WidthOf(word, text->shown().fontSize), room)
                    << "'" << word << "' is broken in '" << content << "' (" << PathOf(text->gameObject()) << ")";
        } else {
            EXPECT_LE(WidthOf(content, text->shown().fontSize), room)
                << "'" << content << "' runs out of " << PathOf(text->gameObject());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTextsTest,
                         ::testing::Combine(::testing::Values("Menu", "Shop", "City", "Harbor"),
                                            ::testing::Values("ru", "en")),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

// Names come from players: up to 16 characters typed in the menu, up to 32 on an online board.
// Where the game shows one (the name field, a row of the results or of the leaderboard), a name
// of the widest letters stays inside its place.
TEST(ScreenNamesTest, ANameOfTheWidestLettersStaysInsideEveryPlaceThatShowsOne) {
    testing_support::StoreFixture store;
    testing_support::EngineFixture engine{1.f / 60.f};
    scenes::RegisterAll(engine.Scenes());
    const std::string names[] = {std::string(16, 'W'), std::string(32, 'W'), "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
                                 "Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю Ю"};
    for (const char* scene : {"Menu", "City"}) {
        engine.Scenes().LoadSceneNow(scene);
        engine.Step(2);
        int places = 0;
        engine::SceneManager::Get().ForEachObject([&](engine::GameObject& object) {
            const engine::Transform* parent = object.transform().parent();
            const bool field = object.name == "Text" && parent && parent->gameObject().name == "PlayerNameField";
            if (object.name != "PlayerName" && !field)
                return true;
            for (engine::Text* text : object.GetComponents<engine::Text>()) {
                ++places;
                for (const std::string& name : names) {
                    text->text(name);
                    const engine::Text::Shown& shown = text->shown();
                    EXPECT_LE(WidthOf(shown.text, shown.fontSize), text->rectTransform().rect().width() + kSlack)
                        << "'" << name << "' shown as '" << shown.text << "' in " << PathOf(object);
                }
            }
            return true;
        });
        EXPECT_GT(places, 0) << scene;
    }
}

}  // namespace
