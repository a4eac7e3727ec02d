// Joystick mapping. The drag maps a local point (lx, ly) of the background's rectangle to
// (2·lx/w + 1, 0, 2·ly/h − 1), whose zero point is the local point (−w/2, h/2). A press places
// the background so that this zero point lies under the finger: a finger that touches and has
// not moved yet steers nowhere.
#include "control/JoysticController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/glm.hpp>

namespace {

engine::Vec2 ZeroPoint(const engine::RectTransform& rect) {
    const engine::Vec2 size = rect.size();
    return {-size.x / 2, size.y / 2};
}

}  // namespace

void JoysticController::Start() {
    if (!Instance)
        Instance = this;
}

float JoysticController::Horizontal() const {
    return inputVector.x != 0 ? inputVector.x : engine::Input::GetAxis("Horizontal");
}

float JoysticController::Vertical() const {
    return inputVector.z != 0 ? inputVector.z : engine::Input::GetAxis("Vertical");
}

void JoysticController::OnPointerDown(const engine::PointerEventData& eventData) {
    if (!ImgBg)
        return;
    engine::RectTransform& rect = ImgBg->rectTransform();
    const engine::Vec2 pivotOnScreen = engine::RectTransformUtility::LocalPointToScreenPoint(rect, {0, 0});
    const engine::Vec2 zeroOnScreen = engine::RectTransformUtility::LocalPointToScreenPoint(rect, ZeroPoint(rect));
    const engine::Vec2 pivot = eventData.position + (pivotOnScreen - zeroOnScreen);
    rect.transform().position({pivot.x, pivot.y, 0});
}

void JoysticController::OnDrag(const engine::PointerEventData& eventData) {
    if (!ImgBg)
        return;
    const engine::RectTransform& rect = ImgBg->rectTransform();
    engine::Vec2 local{0};
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position,
                                                                          eventData.pressEventCamera, local))
        return;
    const engine::Vec2 size = rect.size();
    if (size.x == 0 || size.y == 0)
        return;
    inputVector = {2 * local.x / size.x + 1, 0, 2 * local.y / size.y - 1};
    if (glm::length(inputVector) > 1)
        inputVector = glm::normalize(inputVector);
}

void JoysticController::OnPointerUp(const engine::PointerEventData&) {
    inputVector = {0, 0, 0};
}
