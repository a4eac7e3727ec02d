// A UI picture: one of the procedural sprites tinted by a colour, optionally filled only in
// part, left to right or as a clockwise pie from the top (a countdown circle).
#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    Sprite sprite = Sprite::Rectangle;
    FillMode fillMethod = FillMode::None;

    float fillAmount() const { return fill; }
    // Clamped to [0, 1] (NaN reads as 0), so a countdown that overshoots shows full or empty.
    void fillAmount(float value);

    void Draw(UiPainter& painter, const UiDrawContext& context) override;

private:
    float fill = 1;
};

}  // namespace engine
