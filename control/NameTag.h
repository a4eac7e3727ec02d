// What a tornado's name tag says and how it sits on the screen: its level and a mark, by shape
// and colour, of whether it can swallow the player, the player can swallow it, or neither; a
// readable letter size on the screen whatever the tornado's size and the camera's distance;
// faded where it would cover the HUD or the joystick. For a rival off the screen its edge arrow
// (an `Indicator`) carries the same mark and level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class TextMesh;
}  // namespace engine

class Indicator;
class PlayerController;
class PlayerNameDraw;
class Stats;

class NameTag : public engine::Component {
public:
    enum class Threat {
        Own,     // the player's own tornado
        Danger,  // a higher level: it can swallow the player
        Prey,    // a lower level: the player can swallow it
        Even,    // the same level: neither swallows the other
    };

    engine::Ref<engine::TextMesh> label;                     // the name label; no longer a child of the tornado
    engine::Ref<engine::TextMesh> levelBadge;                // mark and level, just left of the name
    engine::Ref<PlayerNameDraw> follow;                      // keeps the label above the tornado
    engine::Ref<Indicator> indicator;                        // rivals only: the edge arrow
    engine::Ref<engine::Text> edgeBadge;                     // rivals only: mark and level beside the arrow
    std::vector<engine::Ref<engine::RectTransform>> covers;  // HUD parts a tag must not hide
    float letterShare = 0.03f;                               // letter height as a share of the screen height
    float labelHeight = 5.9f;                                // local units above the tornado's foot
    float coveredAlpha = 0.15f;                              // what is left of a tag over the HUD

    static Threat ThreatOf(int level, int playerLevel, bool isPlayer);
    static const char* Mark(Threat threat);
    static engine::Vec4 Colour(Threat threat);
    // What the badge beside the name says: the mark and the level.
    static std::string BadgeText(Threat threat, int level);

    // After the camera and the edge arrows have moved in this frame.
    int ExecutionOrder() const override { return 70; }

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateLabel(const Stats& tornado, Threat threat);
    void UpdateEdge(const Stats& tornado, Threat threat);
    bool CoversHud(engine::Vec2 centre, engine::Vec2 halfSize) const;

    engine::Ref<Stats> tornado;
    engine::Ref<PlayerController> player;
    float alpha = 1;
};
