// Steering the player's tornado as a player does: a finger on the arena's joystick, or the
// keys of the named axes; the tornado's own axes, its speed, the constant sink, and when
// steering stops.
#include "control/JoysticController.h"
#include "control/PlayerController.h"
#include "control/PlayerMove.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "match/GameManager.h"
#include "support/ArenaFixture.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using testing_support::ArenaFixture;
using testing_support::ArenaOptions;

// At 540×960 the joystick's 320-unit background is 160 pixels wide: a finger 80 pixels from
// where it pressed is at full deflection.
const Vec2 kPress{270.5f, 300.5f};
constexpr float kFullDeflection = 80;
// That is 0.1 units a frame, so the ten-frame runs below cover 1 unit at full deflection.
constexpr float kStepPerFrame = 5 * 0.02f;  // speed 5 at 0.02 s a frame

// Nothing is loaded in a SetUp: each test calls arena.Load itself, so that one of them can pass a
// callback that changes the player during loading.
class PlayerMoveTest : public ::testing::Test {
protected:
    // Only sets the point deflection is measured from; a DragTo has to follow before the tornado
    // steers. The step lets a frame see the button go down before the finger moves.
    void Press(Vec2 at = kPress) {
        Input::InjectMouseMove(at);
        Input::InjectMouseButton(0, true, at);
        arena.Step();
    }
    // Uses up one frame itself, so a start position read afterwards already belongs to a deflected
    // stick.
    void DragTo(Vec2 at) {
        Input::InjectMouseMove(at);
        arena.Step();
    }
    // The button goes up at kPress wherever the finger was dragged, and one frame runs so that the
    // release has been seen on return.
    void Release() {
        Input::InjectMouseButton(0, false, kPress);
        arena.Step();
    }
    Vec3 Position() const { return arena.player().transform().position(); }

    ArenaFixture arena;
};

TEST_F(PlayerMoveTest, AFingerOnTheJoystickSteersAlongTheTornadosOwnAxes) {
    struct Case {
        float yaw;      // degrees about up
        Vec2 finger;    // pixels from the press
        Vec3 expected;  // world direction
    };
    // A yaw of 90 turns the tornado's right, (1, 0, 0), to (0, 0, -1), which is why the same
    // sideways finger then moves it along -z. In the last case 40 of 80 pixels give half the
    // speed: 0.5 units in ten frames instead of 1.
    const Case cases[] = {
        {0, {kFullDeflection, 0}, {1, 0, 0}},    {0, {-kFullDeflection, 0}, {-1, 0, 0}},
        {0, {0, kFullDeflection}, {0, 0, 1}},    {90, {kFullDeflection, 0}, {0, 0, -1}},
        {180, {0, kFullDeflection}, {0, 0, -1}}, {0, {kFullDeflection / 2, 0}, {0.5f, 0, 0}},
    };
    arena.Load();
    for (const Case& c : cases) {
        // One loaded arena serves all the cases, so the place and heading left by the previous
        // case are overwritten before the next press.
        arena.player().transform().position({0, 0, 0});
        arena.player().transform().rotation(engine::AngleAxis(c.yaw, engine::kUp));
        Press();
        DragTo(kPress + c.finger);
        const Vec3 start = Position();
        arena.Step(10);
        const Vec3 moved = Position() - start;
        EXPECT_NEAR(moved.x, c.expected.x * 10 * kStepPerFrame, 1e-3) << "yaw " << c.yaw;
        EXPECT_NEAR(moved.z, c.expected.z * 10 * kStepPerFrame, 1e-3) << "yaw " << c.yaw;
        EXPECT_NEAR(moved.y, 0, 1e-3) << "the ground holds it";
        Release();
        // Read after the frame of the release, so movement in that frame does not count against
        // the five that must stand still.
        const Vec3 released = Position();
        arena.Step(5);
        EXPECT_NEAR(glm::distance(Position(), released), 0, 1e-4) << "a released stick steers nowhere";
    }
}

TEST_F(PlayerMoveTest, ALevelUpMakesTheTornadoFaster) {
    arena.Load();
    arena.player().Score(30);
    // Asserted first because the distance below is worked out from this speed: 6.2 × 0.02 s × 10
    // frames = 1.24 units.
    ASSERT_FLOAT_EQ(arena.playerMove().speed, 5 + 1.2f);
    Press();
    DragTo(kPress + Vec2{kFullDeflection, 0});
    const Vec3 start = Position();
    arena.Step(10);
    EXPECT_NEAR(Position().x - start.x, 10 * 0.02f * (5 + 1.2f), 1e-3);
    Release();
}

TEST_F(PlayerMoveTest, NothingMovesTheTornadoOnceTheMatchIsComplete) {
    arena.Load();
    arena.manager().levelComplite = true;
    arena.player().transform().position({0, 2, 0});  // not even the sink applies
    Press();
    DragTo(kPress + Vec2{kFullDeflection, 0});
    arena.Step(10);
    // Compared exactly, without a tolerance. From a height of 2, a sink of 0.1 a frame would have
    // shown as a full unit after ten frames.
    EXPECT_EQ(Position(), Vec3(0, 2, 0));
    Release();
}

TEST_F(PlayerMoveTest, ADeadPlayersTornadoStillSteers) {
    // The 100-second countdown far outlasts the dozen or so frames of 0.02 s that follow, so the
    // player is still dead when the movement is measured.
    arena.Load([](ArenaFixture& a) { a.player().deathTimer = 100; });
    arena.player().TimerDeath();
    Press();
    DragTo(kPress + Vec2{0, kFullDeflection});
    const Vec3 start = Position();
    arena.Step(10);
    EXPECT_TRUE(arena.player().isDead);
    EXPECT_NEAR(Position().z - start.z, 10 * kStepPerFrame, 1e-3);
    Release();
}

TEST(PlayerSink, WithoutInputTheTornadoOnlySinksUntilTheGround) {
    ArenaOptions options;
    // Two units up leaves about 20 frames of sinking, and x and z away from zero would reveal a
    // sideways drift or a jump to the origin.
    options.playerPosition = {3, 2, -4};
    ArenaFixture arena(options);
    arena.Load();
    PlayerMove& move = arena.playerMove();
    float y = arena.player().transform().position().y;
    ASSERT_FLOAT_EQ(y, 2);
    int frames = 0;
    // The frame limit ends the loop if the tornado never comes down; the upper bound on frames
    // below then fails.
    while (y > 0.05f && frames < 100) {
        arena.Step();
        ++frames;
        const Vec3 now = arena.player().transform().position();
        EXPECT_FLOAT_EQ(now.x, 3);
        EXPECT_FLOAT_EQ(now.z, -4);
        // The frame that lands may be cut short by the ground, so the full 0.1 step is required
        // only while the tornado is still above it.
        if (now.y > 0.05f) {
            EXPECT_NEAR(y - now.y, 5 * 0.02f, 1e-4) << "frame " << frames;
        }
        y = now.y;
        // This is a velocity in units per second, not a step, and it keeps its -5 even in the
        // frame that reaches the ground.
        EXPECT_EQ(move.moveDirection, Vec3(0, -5, 0));
    }
    // 2 units at 0.1 a frame take 20 frames, with one either way allowed.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
    arena.Step(20);
    EXPECT_NEAR(arena.player().transform().position().y, 0, 0.1f) << "resting on the ground";
}

TEST_F(PlayerMoveTest, TheKeysOfTheNamedAxesSteerWhereTheJoystickGivesNothing) {
    arena.Load();
    Input::InjectKey(engine::Key::W, true);
    arena.Step(30);  // the axis ramps up to full within a third of a second
    Vec3 start = Position();
    arena.Step(10);
    EXPECT_NEAR(Position().z - start.z, 10 * kStepPerFrame, 1e-3);
    EXPECT_NEAR(Position().x - start.x, 0, 1e-4);

    // A sideways finger gives nothing vertically: the W key still pushes forward.
    Press();
    DragTo(kPress + Vec2{kFullDeflection, 0});
    // The drag keeps the height of the press, so z is exactly zero; the W key is expected to fill
    // in only for an axis where the stick reads zero.
    ASSERT_EQ(arena.joystick().inputVector.z, 0);
    start = Position();
    arena.Step(10);
    // Both axes run at full speed together: 1 unit along x and 1 along z, about 1.41 along the
    // diagonal, so the combined direction is not shortened to length one.
    EXPECT_NEAR(Position().x - start.x, 10 * kStepPerFrame, 1e-3);
    EXPECT_NEAR(Position().z - start.z, 10 * kStepPerFrame, 1e-3);
    Release();
    Input::InjectKey(engine::Key::W, false);
    arena.Step();
}

}  // namespace
