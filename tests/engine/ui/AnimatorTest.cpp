// Panel triggers: "Show" grows and fades a panel in, "Hide" shrinks and fades it out and leaves
// it inactive.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Animator;
using engine::RectTransform;
using engine::Vec3;
using testing_support::UiFixture;

// Fires triggers by name on one panel's Animator and checks the panel's alpha, scale and active
// flag after a counted number of frames. SetUp builds a fresh canvas and panel for each test. Five
// frames land inside either animation, while 15 frames (0.3 s) outlast both Show (0.25 s) and Hide
// (0.2 s). Checks made halfway use ranges, so they do not pin the easing curve.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Load([this](RectTransform& canvas) {
            panel =
                &UiFixture::AddImage("Panel", canvas, {0.5f, 0.5f}, {600, 400}).gameObject().AddComponent<Animator>();
        });
    }
    // The group is not checked for null, so the panel must carry a CanvasGroup by now; the tests
    // call this after a trigger.
    float Alpha() const { return panel->GetComponent<engine::CanvasGroup>()->alpha; }
    Vec3 Scale() const { return panel->transform().localScale(); }

    UiFixture ui;  // 0.02 s per frame
    Animator* panel = nullptr;
};

TEST_F(AnimatorTest, ShowGrowsFromTheScaleItWasGivenAndFadesIn) {
    // One axis starts above 1 and the other below, so x has to shrink while y grows.
    panel->transform().localScale({1.6f, 0.5f, 1});
    panel->SetTrigger("Show");
    // Read before any frame runs: SetTrigger itself puts the alpha at 0.
    EXPECT_FLOAT_EQ(Alpha(), 0);
    ui.Step(5);  // 0.1 of 0.25 s
    EXPECT_GT(Alpha(), 0.1f);
    EXPECT_LT(Alpha(), 1);
    EXPECT_LT(Scale().x, 1.6f);
    EXPECT_GT(Scale().x, 1);
    EXPECT_GT(Scale().y, 0.5f);
    EXPECT_LT(Scale().y, 1);
    ui.Step(10);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(Scale(), Vec3(1));
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(AnimatorTest, HideEndsWithThePanelInactive) {
    panel->SetTrigger("Hide");
    ui.Step(5);  // 0.1 of 0.2 s
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_LT(Alpha(), 1);
    ui.Step(10);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(AnimatorTest, HideTwiceInOneStepHidesOnce) {
    panel->SetTrigger("Hide");
    panel->SetTrigger("Hide");
    ui.Step(15);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->SetTrigger("Hide");  // already hidden: nothing to do, nothing logged
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(AnimatorTest, ShownAgainAfterHideIsVisible) {
    panel->SetTrigger("Hide");
    ui.Step(15);
    panel->transform().localScale({1.6f, 0.5f, 1});
    panel->gameObject().SetActive(true);
    panel->SetTrigger("Show");
    ui.Step(15);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(Scale(), Vec3(1));
}

TEST_F(AnimatorTest, ShowInterruptsHide) {
    panel->SetTrigger("Hide");
    ui.Step(3);
    panel->SetTrigger("Show");
    // 0.3 s would also have finished the Hide, so a panel still active shows that Show replaced
    // it.
    ui.Step(15);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(AnimatorTest, UnknownTriggerLogsAndChangesNothing) {
    engine::LogCapture log;
    panel->SetTrigger("Spin");
    EXPECT_TRUE(log.Contains("Spin"));
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(AnimatorTest, RunsOnRealTimeWhileTheGameIsPaused) {
    // The time scale is global, so it goes back to 1 before the test ends; otherwise later tests
    // would run with time stopped.
    engine::Time::timeScale(0);
    panel->SetTrigger("Hide");
    ui.Step(15);
    engine::Time::timeScale(1);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
