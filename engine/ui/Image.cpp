// Image drawing.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::fillAmount(float value) {
    // NaN is tested first because std::clamp would pass it through: both of its comparisons are
    // false for NaN.
    fill = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

void Image::Draw(UiPainter& painter, const UiDrawContext& context) {
    const std::array<Vec2, 4> corners = ScreenCorners();
    painter.DrawImage(corners.data(), DrawColor(context.alpha), sprite, fillMethod, fill);
}

}  // namespace engine
