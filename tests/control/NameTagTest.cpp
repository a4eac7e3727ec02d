// Name tags: who can swallow whom, said by the mark's shape and colour beside the level, and a
// letter size on the screen that stays the same however big the tornado grows.
#include "control/NameTag.h"
#include "control/PlayerNameDraw.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "match/Stats.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Threat = NameTag::Threat;

// The level comparison picks one of three threats, but the player flag comes first: the last case
// has equal levels and still gives Own, not Even.
TEST(NameTag, SaysWhoCanSwallowWhomByShapeAndColour) {
    struct Case {
        int level;
        int playerLevel;
        bool isPlayer;
        Threat expected;
        const char* text;
    };
    const Case cases[] = {
        {3, 2, false, Threat::Danger, "\u25B23"},  // bigger: it can swallow the player
        {1, 2, false, Threat::Prey, "\u25BC1"},    // smaller: the player can swallow it
        {2, 2, false, Threat::Even, "\u25C62"},    // the same level: neither
        {5, 5, true, Threat::Own, "5"},            // the player's own tag: no mark
    };
    for (const Case& c : cases) {
        const Threat threat = NameTag::ThreatOf(c.level, c.playerLevel, c.isPlayer);
        EXPECT_EQ(threat, c.expected) << c.level << " against " << c.playerLevel;
        EXPECT_EQ(NameTag::BadgeText(threat, c.level), c.text);
    }
    // A set drops duplicates, so a size of 3 proves that no two threats share a mark or a colour.
    // Own is left out because it has no mark.
    std::set<std::string> marks;
    std::set<std::tuple<float, float, float>> colours;
    for (const Threat threat : {Threat::Danger, Threat::Prey, Threat::Even}) {
        marks.insert(NameTag::Mark(threat));
        const engine::Vec4 c = NameTag::Colour(threat);
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(marks.size(), 3u) << "three shapes";
    EXPECT_EQ(colours.size(), 3u) << "three colours";
}

TEST(NameTag, KeepsItsLetterSizeOnTheScreenWhateverTheTornadosSize) {
    testing_support::EngineFixture engine(0.02f);
    engine::GameObject* tornado = nullptr;
    engine::TextMesh* label = nullptr;
    engine::TextMesh* badge = nullptr;
    const engine::Camera* camera = nullptr;
    engine.Load("Tags", [&](engine::Scene&) {
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().position({0, 10, -20});
        camera = &cameraObject.AddComponent<engine::Camera>();
        tornado = &engine::GameObject::Create("Bot");
        tornado->transform().position({0, 0, 10});
        auto& stats = tornado->AddComponent<Stats>();
        stats.playerName = "Leviak";
        auto& labelObject = engine::GameObject::Create("Name");
        label = &labelObject.AddComponent<engine::TextMesh>("", engine::Vec4(1), 0.6f);
        auto& follow = labelObject.AddComponent<PlayerNameDraw>();
        follow.target = &tornado->transform();
        // A value this large brings the label to its place within the few steps taken below, so
        // the checks don't measure a tag that is still catching up.
        follow.smooth = 1000;
        auto& tag = tornado->AddComponent<NameTag>();
        tag.label = label;
        // The badge is a child of the label and so moves with it; the check below compares world
        // positions to see which side it is on.
        badge = &engine::GameObject::Create("Level", &labelObject.transform()).AddComponent<engine::TextMesh>();
        tag.levelBadge = badge;
        tag.follow = &follow;
    });
    // Turns the letter size from world units into pixels. At depth p.z the view is 2 · z · tan(fov
    // / 2) units high, and dividing by the pixel height gives the units per pixel. With a 90
    // degree view, a depth of 20 and 1000 pixels, a pixel is 0.04 units, so a 0.6 letter would be
    // 15 pixels high.
    auto letterPixels = [&] {
        const engine::Vec3 p = camera->WorldToScreenPoint(label->transform().position());
        const float worldPerPixel =
            2 * p.z * std::tan(glm::radians(camera->fieldOfView) / 2) / static_cast<float>(camera->pixelHeight());
        return label->characterSize / worldPerPixel;
    };
    engine.Step(3);
    EXPECT_EQ(badge->text, "\u25C61") << "an even rival with no player in the scene";
    EXPECT_LT(badge->transform().position().x, label->transform().position().x) << "left of the name";
    const float small = letterPixels();
    // The letters are expected to take 3% of the screen's height: 28.8 pixels on a screen 960
    // high, give or take half a pixel.
    EXPECT_NEAR(small, 0.03f * static_cast<float>(camera->pixelHeight()), 0.5f);
    // Growing the tornado also lifts the tag, which changes its depth from the camera, so the
    // character size must be worked out anew to keep the same pixels.
    tornado->transform().localScale(engine::Vec3(4));  // several levels later
    engine.Step(3);
    EXPECT_NEAR(letterPixels(), small, 0.5f) << "the tag does not grow with its tornado";
    EXPECT_GT(label->transform().position().y, 4 * 5.f) << "it rises above the grown funnel";
}

}  // namespace
