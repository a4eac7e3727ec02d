// The knob and the steering arrow of the joystick.
#include "control/JoystickKnob.h"

#include "control/JoysticController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

// Runs OnDrag's mapping backwards, turning the stick vector into a local point of the ring and
// then into a screen position. It reads the raw vector, so steering by the named input axes leaves
// the knob at the centre.
void JoystickKnob::Update() {
    if (!joystick || !joystick->ImgBg || !knob)
        return;
    const engine::RectTransform& ring = joystick->ImgBg->rectTransform();
    const engine::Vec2 size = ring.size();
    // The stick's zero point is the ring's local point (−w/2, h/2): its centre on the screen.
    const engine::Vec2 centre{-size.x / 2, size.y / 2};
    const engine::Vec3 stick = joystick->InputVector();
    // Half the ring's size is full travel, shortened by reach: on a ring 200 wide, stick.x = 1
    // with reach 0.72 puts the knob 72 units right of the centre.
    const engine::Vec2 local = centre + engine::Vec2(stick.x * size.x, stick.z * size.y) * (reach / 2);
    const engine::Vec2 onScreen = engine::RectTransformUtility::LocalPointToScreenPoint(ring, local);
    knob->transform().position({onScreen.x, onScreen.y, 0});
    if (!direction)
        return;
    const float length = std::hypot(stick.x, stick.z);
    direction->enabled(length >= showDirectionFrom);
    // With a positive threshold, this return also keeps a zero length out of the division below.
    if (length < showDirectionFrom)
        return;
    const engine::Vec2 edge = centre + engine::Vec2(stick.x, stick.z) / length * (size * 0.5f);
    const engine::Vec2 edgeOnScreen = engine::RectTransformUtility::LocalPointToScreenPoint(ring, edge);
    direction->transform().position({edgeOnScreen.x, edgeOnScreen.y, 0});
    // A stick of (1, 0) gives 0 degrees and (0, 1) gives 90, so the arrow image has to point right
    // when unrotated.
    direction->transform().eulerAngles({0, 0, glm::degrees(std::atan2(stick.z, stick.x))});
}
