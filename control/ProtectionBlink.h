// Shows that the player's tornado has just come back and cannot be swallowed yet: while its
// protection lasts, whatever draws the tornado (its particle systems and meshes, on the tornado
// and its children) blinks. The props it carries and its labels stay as they are.
#pragma once

#include "engine/core/Component.h"

class ProtectionBlink : public engine::Component {
public:
    float blinkSeconds = 0.3f;  // one hidden-and-shown cycle
    float hiddenShare = 0.4f;   // of a cycle, the tornado's look is hidden for the last part

    bool LookHidden() const { return hidden; }

    // After the player's own step, which counts the protection down, and after the parts that
    // draw the tornado have updated themselves.
    int ExecutionOrder() const override { return 50; }

protected:
    // Also brings the look back after the blink was switched off or its object deactivated in the
    // middle of a blink: the next step finds the protection over and shows the tornado again.
    void Update() override;

private:
    void ShowLook(bool visible);

    float clock = 0;
    bool hidden = false;
};
