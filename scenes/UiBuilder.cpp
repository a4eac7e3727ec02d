// Screen building blocks shared by the scenes.
#include "scenes/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using engine::Vec4;

// Builds screen elements in layers, each function adding to what a simpler one returns. Element
// and FillElement create a child object with a placed or stretched rectangle; AddImage, AddText
// and Label put a graphic on that same object; AddButton combines an image with a label. The
// references returned refer to components owned by their objects, so callers can go on adjusting
// them but must not outlive those objects.
RectTransform& Element(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

// Takes no size or position, because the rectangle is stretched over its parent instead of placed
// at a point.
RectTransform& FillElement(const std::string& name, RectTransform& parent) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Stretch();
    return rect;
}

Image& AddImage(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
                engine::Sprite sprite, Vec4 color) {
    // The image goes on the rectangle's own object, not on a child, so placing the rectangle
    // places the picture.
    Image& image = Element(name, parent, anchor, size, position).gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

Text& AddText(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
              std::string_view content, float fontSize, engine::TextAlignment alignment, Vec4 color) {
    Text& text = Element(name, parent, anchor, size, position).gameObject().AddComponent<Text>();
    text.text(content);
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    return text;
}

// Colour comes before alignment here, the reverse of AddText. The child is named "Label" every
// time, so two labels under one parent can't be told apart by name.
Text& Label(RectTransform& parent, std::string_view content, float fontSize, Vec4 color,
            engine::TextAlignment alignment) {
    Text& text = FillElement("Label", parent).gameObject().AddComponent<Text>();
    text.text(content);
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    return text;
}

LabeledButton AddButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
                        Vec4 color, std::string_view text, float fontSize) {
    Image& image = AddImage(name, parent, anchor, size, position, engine::Sprite::RoundedRectangle, color);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // The button acts on the background image, which sits on the same object; the label is a
    // separate child and keeps its own colour.
    button.targetGraphic = &image;
    // Both members are references, so they are bound here and can't be pointed elsewhere later.
    // The label hangs under the image's rectangle and fills it, which is why it needs no size of
    // its own.
    return {button, Label(image.rectTransform(), text, fontSize)};
}

}  // namespace scenes
