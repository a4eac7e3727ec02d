// UI pieces of the simulated ads.
#include "engine/sdk/AdUiParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::adui {

// Builds the ads' UI tree piece by piece: RootCanvas() makes the top object, Element() and Fill()
// hang child rectangles under a parent, and Picture() and Words() put an image or a text on a
// rectangle. These builders return references to the components they add, so calls can be nested.
// The two Pick() overloads choose the wording by the current language.
Canvas& RootCanvas(const std::string& name, int sortingOrder) {
    GameObject& object = GameObject::Create(name);
    DontDestroyOnLoad(object);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    // Other canvases stay above the strip reserved for the banner; an ad's canvas has to reach the
    // window's bottom edge, or the banner could not lie in its own strip.
    canvas.coversReservedArea = true;
    return canvas;
}

RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform& rect = GameObject::Create(name, &parent.transform()).AddComponent<RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

RectTransform& Fill(const std::string& name, RectTransform& parent) {
    RectTransform& rect = GameObject::Create(name, &parent.transform()).AddComponent<RectTransform>();
    rect.Stretch();
    return rect;
}

Image& Picture(RectTransform& rect, Sprite sprite, Vec4 colour) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = colour;
    return image;
}

Text& Words(RectTransform& rect, std::string_view content, float fontSize, Vec4 colour, TextAlignment alignment) {
    Text& text = rect.gameObject().AddComponent<Text>();
    text.text(content);
    text.fontSize = fontSize;
    text.color = colour;
    text.alignment = alignment;
    return text;
}

const char* Pick(const char* rus, const char* eng) {
    return SystemLanguages::Current() == SystemLanguage::Russian ? rus : eng;
}

// Returns one of its arguments by reference, so a temporary passed in must not be used past the
// end of the calling expression.
const std::string& Pick(const std::string& rus, const std::string& eng) {
    return !rus.empty() && SystemLanguages::Current() == SystemLanguage::Russian ? rus : eng;
}

}  // namespace engine::adui
