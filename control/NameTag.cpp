// Name tags and edge badges of the tornadoes.
#include "control/NameTag.h"

#include "control/Indicator.h"
#include "control/PlayerController.h"
#include "control/PlayerNameDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Stats.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBadgeInset = 52;  // pixels from the arrow toward the screen's centre
constexpr float kFadeRate = 12;    // per second

}  // namespace

// The player's own tornado is sorted out first, because its level always equals the player's and
// would otherwise come out as Even.
NameTag::Threat NameTag::ThreatOf(int level, int playerLevel, bool isPlayer) {
    if (isPlayer)
        return Threat::Own;
    if (level > playerLevel)
        return Threat::Danger;
    if (level < playerLevel)
        return Threat::Prey;
    return Threat::Even;
}

const char* NameTag::Mark(Threat threat) {
    switch (threat) {
        case Threat::Danger:
            return "\u25B2";  // ▲ bigger
        case Threat::Prey:
            return "\u25BC";  // ▼ smaller
        case Threat::Even:
            return "\u25C6";  // ◆ even
        case Threat::Own:
            return "";
    }
    // Reached only by a value outside the enum; the switch covers every named one.
    return "";
}

engine::Vec4 NameTag::Colour(Threat threat) {
    switch (threat) {
        case Threat::Danger:
            return {1, 0.32f, 0.28f, 1};
        case Threat::Prey:
            return {0.45f, 1, 0.45f, 1};
        case Threat::Even:
            return {0.92f, 0.92f, 0.92f, 1};
        case Threat::Own:
            return {1, 1, 1, 1};
    }
    return engine::Vec4(1);
}

std::string NameTag::BadgeText(Threat threat, int level) {
    return std::string(Mark(threat)) + std::to_string(level);
}

void NameTag::Start() {
    tornado = GetComponent<Stats>();
    player = engine::FindObjectOfType<PlayerController>();
}

// Works out the threat once and hands it to both the label and the edge arrow, so the two cannot
// disagree within a frame.
void NameTag::Update() {
    if (engine::RenderSystem::VisualsSkipped())
        return;  // a run without a picture (headless) has nothing to show
    if (!tornado)
        return;
    // Without a player the tornado is compared with its own level, which makes every such tag
    // Even.
    const int playerLevel = player ? player->lvl : tornado->lvl;
    const Threat threat = ThreatOf(tornado->lvl, playerLevel, tornado.Get() == static_cast<Stats*>(player.Get()));
    UpdateLabel(*tornado, threat);
    UpdateEdge(*tornado, threat);
}

// The order matters: the letter size is set first, then the label is measured at that size, then
// the badge is placed from the measured width, and the combined box decides the fade.
void NameTag::UpdateLabel(const Stats& stats, Threat threat) {
    const engine::Camera* camera = engine::Camera::main();
    if (!label || !camera)
        return;
    // The label is not a child of the tornado, so the scale has to be applied by hand: 5.9 local
    // units at scale 2 make an offset of 11.8 world units.
    if (follow)
        follow->offset = {0, labelHeight * std::abs(transform().lossyScale().y), 0};
    // One letter height on the screen: world units per pixel at the label's depth.
    const engine::Vec3 p = camera->WorldToScreenPoint(label->transform().position());
    const auto H = static_cast<float>(camera->pixelHeight());
    // The visible height at depth z is 2·z·tan(fov/2), divided by the pixel height. At depth 10, a
    // 60 degree view and 1000 pixels that is about 0.0115 units per pixel, so a share of 0.03
    // gives letters about 0.35 units high. The floor of 0.1 keeps the size positive when the label
    // is level with the camera or behind it.
    const float worldPerPixel = 2 * std::max(p.z, 0.1f) * std::tan(glm::radians(camera->fieldOfView) / 2) / H;
    label->characterSize = letterShare * H * worldPerPixel;
    // In pixels, to match the screen point and the HUD rectangles it is tested against.
    engine::Vec2 halfSize = label->worldSize() / worldPerPixel * 0.5f;
    if (levelBadge) {
        levelBadge->text = BadgeText(threat, stats.lvl);
        levelBadge->characterSize = label->characterSize;
        levelBadge->alignment = engine::TextAlignment::MiddleRight;
        // Ends a small gap left of the name, along the screen's horizontal.
        const float gap = 0.3f * label->characterSize;
        levelBadge->transform().position(label->transform().position() -
                                         camera->transform().right() * (label->worldSize().x / 2 + gap));
        // The box stays centred on the name, so adding the badge's full width and the gap to the
        // half width makes its left side reach the badge's far end; the right side widens by as
        // much.
        halfSize.x += (levelBadge->worldSize().x + gap) / worldPerPixel;
    }
    // A label behind the camera has no meaningful screen point, so it is not tested and goes back
    // to full alpha.
    const float wanted = p.z > 0 && CoversHud({p.x, p.y}, halfSize) ? coveredAlpha : 1.f;
    // Closes part of the remaining difference each frame: a frame of 1/60 s covers 0.2 of it. The
    // clamp makes frames longer than 1/12 s land on the wanted value instead of passing it.
    alpha += (wanted - alpha) * engine::Clamp01(engine::Time::deltaTime() * kFadeRate);
    engine::Vec4 colour = Colour(threat);
    // Replaces the alpha of 1 that Colour returns, so the fade survives the colour being set anew
    // each frame.
    colour.a = alpha;
    label->color = colour;
    if (levelBadge)
        levelBadge->color = colour;
}

// Tests the tag's box against each active HUD rectangle, all in screen pixels. Inactive or missing
// entries are skipped, and boxes that merely share an edge do not overlap.
bool NameTag::CoversHud(engine::Vec2 centre, engine::Vec2 halfSize) const {
    for (const auto& cover : covers) {
        if (!cover || !cover->gameObject().activeInHierarchy())
            continue;
        const auto corners = cover->WorldCorners();
        // Corners 0 and 2 are taken as diagonal opposites; sorting them per axis gives a valid box
        // whichever way round they come.
        const engine::Vec2 low = glm::min(engine::Vec2(corners[0]), engine::Vec2(corners[2]));
        const engine::Vec2 high = glm::max(engine::Vec2(corners[0]), engine::Vec2(corners[2]));
        if (centre.x + halfSize.x > low.x && centre.x - halfSize.x < high.x && centre.y + halfSize.y > low.y &&
            centre.y - halfSize.y < high.y)
            return true;
    }
    return false;
}

void NameTag::UpdateEdge(const Stats& stats, Threat threat) {
    if (!indicator || !indicator->OffScreenSprite)
        return;
    engine::Image& arrow = *indicator->OffScreenSprite;
    if (stats.isDead)
        arrow.enabled(false);  // a swallowed rival is nowhere to point at
    arrow.color = Colour(threat);
    if (!edgeBadge)
        return;
    // Copied before the early return, so the badge disappears in the same frame as its arrow.
    edgeBadge->enabled(arrow.enabled());
    if (!arrow.enabled())
        return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return;
    const engine::Vec3 at = arrow.transform().position();
    const engine::Vec2 centre{camera->pixelWidth() / 2.f, camera->pixelHeight() / 2.f};
    const engine::Vec2 toCentre = centre - engine::Vec2(at);
    const float length = glm::length(toCentre);
    // Steps from the arrow toward the middle of the screen: on a 1920 by 1080 screen, an arrow at
    // (1900, 540) gets its badge at (1848, 540). Within a pixel of the centre there is no usable
    // direction, so the badge sits on the arrow.
    const engine::Vec2 badge = engine::Vec2(at) + (length > 1 ? toCentre / length * kBadgeInset : engine::Vec2(0));
    edgeBadge->transform().position({badge.x, badge.y, 0});
    edgeBadge->text(std::string(Mark(threat)) + std::to_string(stats.lvl));
    edgeBadge->color = Colour(threat);
}
