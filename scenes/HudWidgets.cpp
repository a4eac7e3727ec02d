// Shared pieces of the arena's screens.
#include "scenes/HudWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiBuilder.h"
#include "services/Localizations.h"

namespace scenes {

using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::Vec2;
using engine::Vec4;

// Wraps the plain UI builders so that a text carries both languages and a panel lets presses pass.
// LocalizedButton builds its button with the English label and then hands that label to Localize,
// which attaches a Localizations component holding both strings.
Text& Localize(Text& text, std::string rus, std::string eng) {
    auto& localized = text.gameObject().AddComponent<Localizations>();
    localized.typeContent = ContentType::TEXT;
    // Has to come before the move of eng below; once moved from, the string no longer has a known
    // content to show.
    text.text(eng);
    localized.rusText = std::move(rus);
    localized.engText = std::move(eng);
    return text;
}

Image& Panel(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position, Vec4 colour) {
    Image& image = AddImage(name, parent, anchor, size, position, Sprite::RoundedRectangle, colour);
    image.raycastTarget = false;
    return image;
}

engine::Button& LocalizedButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
                                Vec4 colour, const char* rus, const char* eng, float fontSize) {
    // The pair is local, but its button and label refer to components that live on in the scene.
    LabeledButton made = AddButton(name, parent, anchor, size, position, colour, eng, fontSize);
    Localize(made.label, rus, eng);
    return made.button;
}

}  // namespace scenes
