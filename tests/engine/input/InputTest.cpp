// Keys, mouse buttons and the named axes as game code reads them, fed by injected SDL events.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Input;
using engine::Key;
using testing_support::EngineFixture;

// Injects key, mouse, text and raw SDL events, steps the engine, and reads the results through the
// static Input calls. Injected events show up only after a step, which also sets the edge states
// (down, up, typed text) for that one frame. The fixed frame length turns axis ramps into exact
// numbers. The last test drives an InputAxis directly, without the engine.
class InputTest : public ::testing::Test {
protected:
    // 0.05 s per frame: an axis at 3 units per second moves 0.15 per frame.
    EngineFixture engine{0.05f};
    void SetUp() override {
        engine.Load("Empty", [](engine::Scene&) {});
    }
};

TEST_F(InputTest, KeyDownAndUpInsideOneFrameStillCountsAsDown) {
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Space, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    // The key is already up again when the frame reads it, so the press can only be seen because
    // it is latched apart from the held state.
    EXPECT_FALSE(Input::GetKey(Key::Space));
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "latched for one frame only";
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, HeldKeyIsDownOnceAndRepeatsDoNotCountAgain) {
    Input::InjectKey(Key::E, true);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::E));
    // A held key makes the system send further key-down events flagged as repeats; counting them
    // would fire a press action again and again.
    Input::InjectKey(Key::E, true, /*repeat=*/true);
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::E));
    Input::InjectKey(Key::E, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_FALSE(Input::GetKey(Key::E));
}

TEST_F(InputTest, LosingFocusReleasesHeldKeys) {
    Input::InjectKey(Key::W, true);
    engine.Step();
    // No key-up is injected: a window without focus does not get the release, so the input code
    // must produce it itself or W would stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::InjectEvent(focus);
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
}

TEST_F(InputTest, MouseButtonsAndPositionInBottomLeftPixels) {
    Input::InjectMouseMove({100.5f, 900.5f});
    Input::InjectMouseButton(1, true, {100.5f, 900.5f});
    engine.Step();
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(100.5f, 900.5f));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::InjectMouseButton(1, false, {100.5f, 900.5f});
    engine.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "out of range reads as not held";
}

TEST_F(InputTest, RealMouseEventPositionsAreFlippedToBottomLeft) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    motion.motion.y = 0;  // top-left pixel of the 540×960 window
    Input::InjectEvent(motion);
    engine.Step();
    // The raw event counts y from the top and names a whole pixel. Its centre is x = 0 + 0.5 and y
    // = 960 - 0 - 0.5 = 959.5.
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(0.5f, 959.5f));
}

TEST_F(InputTest, AxesRampUpAndBackAtThreeUnitsPerSecond) {
    // The keys held during one frame and the axis value expected after it.
    struct Frame {
        bool right, left;
        float expected;
    };
    // Each frame is 0.05 s: 0.15 per frame toward the target, snapping to 0 on reversal.
    const Frame frames[] = {
        {false, false, 0},    {true, false, 0.15f},  {true, false, 0.3f}, {true, false, 0.45f},
        {false, false, 0.3f}, {false, false, 0.15f}, {true, false, 0.3f}, {false, true, -0.15f},
        {false, true, -0.3f}, {true, true, -0.15f},  {false, false, 0},   {false, false, 0},
    };
    bool right = false, left = false;
    int index = 0;
    // Reversal shows at index 7: from 0.3 with only left held, the value drops to 0 and then steps
    // to -0.15, where a plain ramp would give 0.15. At index 9 both keys cancel out, so the target
    // is 0 and -0.3 eases back to -0.15.
    for (const Frame& frame : frames) {
        // Events report changes, not states, so a key is injected only when it differs from the
        // frame before.
        if (frame.right != right)
            Input::InjectKey(Key::D, frame.right);
        // D and the left arrow belong to different key pairs, so this also shows that both pairs
        // feed the same axis.
        if (frame.left != left)
            Input::InjectKey(Key::LeftArrow, frame.left);
        right = frame.right;
        left = frame.left;
        engine.Step();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), frame.expected, 1e-5f) << "frame " << index;
        ++index;
    }
}

TEST_F(InputTest, AxisReachesFullDeflectionAndStaysInRange) {
    Input::InjectKey(Key::UpArrow, true);
    // Unclamped, 20 frames of 0.15 would reach 3; the axis has to stop at 1.
    engine.Step(20);  // a second at 3 units per second
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
    Input::InjectKey(Key::UpArrow, false);
    Input::InjectKey(Key::S, true);
    // Release and opposite press fall in the same frame, so the value goes from 1 to 0 to -0.15 in
    // one step, while the raw axis jumps straight to -1.
    engine.Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.15f, 1e-5f) << "snaps through zero";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0) << "the other axis is untouched";
}

TEST_F(InputTest, TapBetweenFramesNudgesTheAxis) {
    Input::InjectKey(Key::A, true);
    Input::InjectKey(Key::A, false);
    engine.Step();
    // A is no longer held when the frame is processed, yet the tap still earns one step of 0.15;
    // the next frame eases it back to 0.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
    engine.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5f);
}

TEST_F(InputTest, UnknownAxisLogsAndReadsZero) {
    engine::LogCapture log;
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_TRUE(log.Contains("Jump"));
}

TEST_F(InputTest, TypedTextAndEditingKeysKeepTheirOrder) {
    Input::InjectText("ab");
    Input::InjectKey(Key::Backspace, true);
    Input::InjectText("Привет");
    engine.Step();
    const auto& typed = engine::InputSystem::Get().Typed();
    // The texts around Backspace stay separate entries. A text field must apply them in turn: type
    // "ab", delete the b, then add the rest.
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].text, "ab");
    EXPECT_EQ(typed[1].key, Key::Backspace);
    EXPECT_EQ(typed[2].text, "Привет");
    engine.Step();
    EXPECT_TRUE(engine::InputSystem::Get().Typed().empty());
}

TEST_F(InputTest, LongTextIsCutBetweenCharactersIntoSdlSizedEvents) {
    const std::string text = "Съешь же ещё этих мягких французских булок";  // mostly two-byte letters
    Input::InjectText(text);
    engine.Step();
    std::string joined;
    for (const auto& typed : engine::InputSystem::Get().Typed()) {
        // SDL's text event holds 32 bytes including the terminating zero, which leaves 31 for the
        // text.
        EXPECT_LE(typed.text.size(), 31u);
        joined += typed.text;
    }
    EXPECT_EQ(joined, text);
}

TEST(InputAxisRamp, ZeroOrNegativeStepsChangeNothing) {
    engine::InputAxis axis;
    // One real step moves the axis off zero first, so a later call that reset the value would be
    // noticed as well.
    axis.Step(true, false, 0.1f);
    const float before = axis.value();
    axis.Step(true, false, 0);
    // A negative step must not run the ramp backwards.
    axis.Step(true, false, -1);
    EXPECT_FLOAT_EQ(axis.value(), before);
}

}  // namespace
