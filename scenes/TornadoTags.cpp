// The tags follow their tornado from outside it, so that they keep their size on the screen
// when the tornado grows; the rivals' arrows sit on a canvas beneath the HUD's.
#include "scenes/TornadoTags.h"

#include "control/Indicator.h"
#include "control/NameTag.h"
#include "control/PlayerController.h"
#include "control/PlayerNameDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/UIManager.h"
#include "match/Stats.h"
#include "scenes/ArenaHud.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace scenes {
namespace {

constexpr float kFollowRate = 30;  // the label keeps up with a fast tornado without jitter
// The HUD's parts a tag fades over: the read-outs, the buttons and the joystick's ring.
const char* const kCoverNames[] = {"TimerPanel", "ScoreBox", "DieCountPanel", "MenuButton", "LvlPlusButton", "ImgBg"};

void FindCovers(engine::Transform& under, std::vector<engine::Ref<engine::RectTransform>>& out) {
    for (int i = 0; i < under.childCount(); ++i) {
        engine::Transform& child = *under.GetChild(i);
        for (const char* name : kCoverNames)
            if (child.gameObject().name == name)
                if (auto* rect = child.gameObject().GetComponent<engine::RectTransform>())
                    out.emplace_back(rect);
        FindCovers(child, out);
    }
}

void AddEdgeArrow(Stats& rival, NameTag& tag, engine::RectTransform& layer) {
    // The marker over a rival in view is its name tag; the indicator's own marker stays clear.
    engine::Image& marker = AddImage("Marker " + rival.gameObject().name, layer, {0, 0}, {10, 10}, {0, 0},
                                     engine::Sprite::Circle, {1, 1, 1, 0});
    engine::Image& arrow = AddImage("Arrow " + rival.gameObject().name, layer, {0, 0}, {70, 70}, {0, 0},
                                    engine::Sprite::Arrow, engine::Vec4(1));
    marker.raycastTarget = false;
    arrow.raycastTarget = false;
    arrow.rectTransform().pivot = {0.5f, 0.5f};
    arrow.enabled(false);
    engine::Text& badge = AddText("Badge " + rival.gameObject().name, layer, {0, 0}, {160, 60}, {0, 0}, "", 46);
    badge.rectTransform().pivot = {0.5f, 0.5f};
    badge.raycastTarget = false;
    badge.enabled(false);
    auto& indicator = rival.gameObject().AddComponent<Indicator>();
    indicator.OnScreenSprite = &marker;
    indicator.OffScreenSprite = &arrow;
    tag.indicator = &indicator;
    tag.edgeBadge = &badge;
}

}  // namespace

void CreateTornadoTags(const ArenaHud& hud) {
    if (!hud.manager)
        return;
    engine::Transform& canvas = hud.manager->transform();
    auto* canvasRect = hud.manager->GetComponent<engine::RectTransform>();
    std::vector<engine::Ref<engine::RectTransform>> covers;
    FindCovers(canvas, covers);
    // A canvas of their own beneath the HUD's: an arrow on the edge never hides a read-out.
    engine::RectTransform* layer = nullptr;
    if (canvasRect) {
        auto& arrows = engine::GameObject::Create("EdgeArrows");
        layer = &arrows.AddComponent<engine::RectTransform>();
        arrows.AddComponent<engine::Canvas>().sortingOrder =
            hud.manager->GetComponent<engine::Canvas>() ? hud.manager->GetComponent<engine::Canvas>()->sortingOrder - 1
                                                        : -1;
    }
    for (Stats* tornado : engine::FindObjectsOfType<Stats>()) {
        if (!tornado->playerNameText)
            continue;
        engine::TextMesh& label = *tornado->playerNameText;
        label.transform().SetParent(nullptr);
        auto& follow = label.gameObject().AddComponent<PlayerNameDraw>();
        follow.target = &tornado->transform();
        follow.smooth = kFollowRate;
        auto& tag = tornado->gameObject().AddComponent<NameTag>();
        tag.label = &label;
        auto& badge = engine::GameObject::Create("Level", &label.transform());
        tag.levelBadge = &badge.AddComponent<engine::TextMesh>("", engine::Vec4(1), label.characterSize);
        tag.follow = &follow;
        tag.covers = covers;
        follow.offset = {0, tag.labelHeight, 0};
        label.transform().position(tornado->transform().position() + follow.offset);
        if (layer && !dynamic_cast<PlayerController*>(tornado))
            AddEdgeArrow(*tornado, tag, *layer);
    }
}

}  // namespace scenes
