// HUD construction in reference canvas units (1080×1920).
#include "scenes/ArenaHud.h"

#include "control/JoysticController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/UIManager.h"

#include <string>

namespace scenes {
namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.72f};
const Vec4 kTextColour{1, 1, 1, 1};

engine::RectTransform& Element(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 size,
                               Vec2 position = Vec2{0}) {
    auto& object = engine::GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

engine::Image& Panel(const std::string& name, engine::Transform& parent, Vec2 anchor, Vec2 size, Vec2 position,
                     Vec4 colour = kPanelColour) {
    auto& image = Element(name, parent, anchor, size, position).gameObject().AddComponent<engine::Image>();
    image.sprite = engine::Sprite::RoundedRectangle;
    image.color = colour;
    image.raycastTarget = false;
    return image;
}

engine::Text& Label(const std::string& name, engine::Transform& parent, float fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
    auto& rect = Element(name, parent, {0.5f, 0.5f}, {0, 0});
    rect.Stretch();
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = kTextColour;
    text.alignment = alignment;
    return text;
}

engine::GameObject& ResultsPanel(engine::Transform& canvas, int rows) {
    auto& panel = Panel("ComplitePanel", canvas, {0.5f, 0.5f}, {900, 220 + 110.f * static_cast<float>(rows)}, {0, 0});
    auto& list =
        Element("PlayerStats", panel.transform(), {0.5f, 1}, {840, 110.f * static_cast<float>(rows)}, {0, -160});
    for (int i = 0; i < rows; ++i) {
        auto& row = Element("Row " + std::to_string(i + 1), list.transform(), {0.5f, 1}, {840, 100},
                            {0, -110.f * static_cast<float>(i)});
        auto& place = Element("Place", row.transform(), {0, 0.5f}, {90, 100}, {10, 0});
        Label("Text", place.transform(), 52).text(std::to_string(i + 1) + ".");
        auto& name = Element("PlayerName", row.transform(), {0, 0.5f}, {540, 100}, {110, 0});
        name.gameObject().AddComponent<engine::Text>().fontSize = 52;
        auto& items = Element("Lvl", row.transform(), {1, 0.5f}, {180, 100}, {-10, 0});
        auto& itemsText = items.gameObject().AddComponent<engine::Text>();
        itemsText.fontSize = 52;
        itemsText.alignment = engine::TextAlignment::MiddleRight;
    }
    auto& results = panel.gameObject().AddComponent<ComplitePanel>();
    results.parentPlayerStats = &list.gameObject();
    panel.gameObject().SetActive(false);
    return panel.gameObject();
}

JoysticController& Joystick(engine::Transform& canvas) {
    // The whole screen takes the finger; the background follows the press.
    auto& area = Element("JoystickArea", canvas, {0.5f, 0.5f}, {0, 0});
    area.Stretch();
    auto& catcher = area.gameObject().AddComponent<engine::Image>();
    catcher.color = {0, 0, 0, 0};
    auto& background = Element("ImgBg", area.transform(), {0.5f, 0.2f}, {320, 320});
    // The mapping's zero point (−w/2, h/2) is the image's centre with the pivot at the lower-right.
    background.pivot = {1, 0};
    background.anchoredPosition({160, -160});
    auto& ring = background.gameObject().AddComponent<engine::Image>();
    ring.sprite = engine::Sprite::Ring;
    ring.color = {1, 1, 1, 0.45f};
    ring.raycastTarget = false;
    auto& joystick = area.gameObject().AddComponent<JoysticController>();
    joystick.ImgBg = &ring;
    return joystick;
}

}  // namespace

ArenaHud CreateArenaHud(int resultRows) {
    auto& canvasObject = engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasObject.transform();

    ArenaHud hud;
    hud.joystick = &Joystick(canvas);

    auto& timerPanel = Panel("TimerPanel", canvas, {0.5f, 1}, {300, 120}, {0, -40});
    auto& scorePanel = Panel("ScorePanel", canvas, {0, 1}, {360, 110}, {40, -40});
    auto& diePanel = Panel("DieCountPanel", canvas, {1, 1}, {300, 110}, {-40, -40});
    auto& deathPanel = Panel("DeathPanel", canvas, {0.5f, 0.62f}, {760, 200}, {0, 0}, {0.55f, 0.05f, 0.05f, 0.75f});
    deathPanel.gameObject().SetActive(false);

    auto& manager = canvasObject.AddComponent<UIManager>();
    manager.timerText = &Label("TimerText", timerPanel.transform(), 72);
    manager.scoreText = &Label("ScoreText", scorePanel.transform(), 56);
    manager.dieCountText = &Label("DieCountText", diePanel.transform(), 56);
    manager.deathPanel = &deathPanel.gameObject();
    manager.complitePanel = &ResultsPanel(canvas, resultRows);
    hud.manager = &manager;
    return hud;
}

}  // namespace scenes
