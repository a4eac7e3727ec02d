// The banner strip and the room it keeps.
#include "engine/sdk/BannerStrip.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/AdUiParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

// Builds the banner's objects once, then refreshes them every frame: Update() rewrites the texts
// through Speak() and lays out the strip through Fit(). Fit() also reserves the strip's pixels
// with the UI and shows the content when `loaded` returns true, while OnDisable() gives the room
// back. Create() runs both steps itself, so the strip is right before its first Update().
constexpr int kBannerSortingOrder = 29000;  // over the game, under a full-screen ad

}  // namespace

BannerStrip& BannerStrip::Create(const std::string& houseAdRussian, const std::string& houseAd,
                                 std::function<bool()> loaded) {
    Canvas& canvas = adui::RootCanvas("BannerAd", kBannerSortingOrder);
    RectTransform& root = canvas.rectTransform();
    RectTransform& strip = adui::Fill("BannerStrip", root);
    adui::Picture(strip, Sprite::Rectangle, {0.93f, 0.94f, 0.96f, 1});
    RectTransform& content = adui::Fill("BannerContent", strip);
    RectTransform& badge = adui::Element("AdBadge", content, {0, 0.5f}, {190, 64}, {30, 0});
    adui::Picture(badge, Sprite::RoundedRectangle, {0.98f, 0.75f, 0.1f, 1});
    Text& label = adui::Words(adui::Fill("Label", badge), "", 34, {0.1f, 0.1f, 0.1f, 1});
    label.wrap = false;
    RectTransform& words = adui::Element("HouseAd", content, {0, 0.5f}, {810, 100}, {250, 0});
    words.pivot = {0, 0.5f};
    Text& ad = adui::Words(words, "", 40, {0.12f, 0.14f, 0.2f, 1}, TextAlignment::MiddleLeft);
    ad.wrap = false;

    BannerStrip& banner = canvas.gameObject().AddComponent<BannerStrip>();
    banner.loaded = std::move(loaded);
    banner.houseAdRussian = houseAdRussian;
    banner.houseAd = houseAd;
    banner.badgeLabel = &label;
    banner.houseAdText = &ad;
    banner.Speak();
    banner.canvas = &canvas;
    banner.strip = &strip;
    banner.content = &content;
    // Comes after the references are set: without `strip` and `canvas`, Fit() would reserve the
    // room but lay out nothing.
    banner.Fit();
    return banner;
}

float BannerStrip::HeightFor(Vec2 screen) {
    // A height of 960 gives 76.8 pixels; 400 would give 32 and is raised to 40, 2400 would give
    // 192 and is cut to 150.
    return std::clamp(screen.y * 0.08f, 40.f, 150.f);
}

bool BannerStrip::showing() const {
    return content && content->gameObject().activeSelf();
}

void BannerStrip::Update() {
    Speak();
    Fit();
}

// The strip outlives every scene, and the player may switch the language in any of them.
void BannerStrip::Speak() {
    if (badgeLabel)
        badgeLabel->text(adui::Pick("Реклама", "Ad"));
    if (houseAdText)
        houseAdText->text(adui::Pick(houseAdRussian, houseAd));
}

void BannerStrip::Fit() {
    const float pixels = HeightFor(UiSystem::ScreenSize());
    // Reserved whether or not the ad has arrived, so the game's layout does not jump when the
    // content appears.
    UiSystem::ReserveBottom(pixels);
    if (!strip || !canvas)
        return;
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    // The anchors already span the full width, so 0 is added to it. The height goes from pixels to
    // canvas units: 76.8 pixels at a scale factor of 0.5 are 153.6 units.
    strip->sizeDelta = {0, pixels / canvas->scaleFactor()};
    strip->anchoredPosition({0, 0});
    const bool arrived = loaded && loaded();
    if (content && content->gameObject().activeSelf() != arrived)
        content->gameObject().SetActive(arrived);
}

void BannerStrip::OnDisable() {
    if (UiSystem::Find())
        UiSystem::ReserveBottom(0);
}

}  // namespace engine
