// The simulated banner on screen: a full-width strip along the bottom of the window with a
// house ad, its height picked for the screen. From the moment it exists the UI keeps that strip
// free (every other canvas lays out above it), so nothing of the game lies under the banner; it
// stays blank until its load completes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {

class Canvas;
class RectTransform;
class Text;

class BannerStrip : public Component {
public:
    // A new strip on a canvas of its own, kept across scene loads. `loaded` is asked each frame
    // (from the main thread) whether the ad has arrived. The strip speaks the language in force
    // and follows the player's choice of another one at once: the house ad in Russian is
    // `houseAdRussian` (when empty, `houseAd` serves every language).
    static BannerStrip& Create(const std::string& houseAdRussian, const std::string& houseAd,
                               std::function<bool()> loaded);

    // Window pixels: 8 % of the height, at least 40 and at most 150.
    static float HeightFor(Vec2 screen);

    bool showing() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Fit();
    void Speak();

    std::function<bool()> loaded;
    std::string houseAdRussian, houseAd;
    Ref<Text> badgeLabel;
    Ref<Text> houseAdText;
    Ref<Canvas> canvas;
    Ref<RectTransform> strip;
    Ref<RectTransform> content;
};

}  // namespace engine
