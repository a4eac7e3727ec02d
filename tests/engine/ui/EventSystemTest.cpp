// Pointer events reach the topmost element under the pointer that handles them; buttons click
// only when pressed and released on them while interactable; drags carry their positions.
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::Input;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vec2;
using testing_support::UiFixture;

// At 540×960 a canvas unit is half a pixel; an element at the centre anchor with size (200, 100)
// covers x 220..320, y 455..505 on screen. Points sit on pixel centres, where injected mouse
// events land exactly.
const Vec2 kCentre{270.5f, 479.5f};
// Same x as kCentre but far below the button's 455..505 span, so a miss here comes from y alone.
const Vec2 kOutside{270.5f, 100.5f};

// Records every pointer event it gets.
class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
public:
    // Names in order of arrival, so one comparison checks which handlers ran, how often and in
    // what sequence.
    std::vector<std::string> events;
    // Holds data for "drag" entries only; begin and end add a name but no data, so the indexes do
    // not match those of events.
    std::vector<PointerEventData> drags;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& data) override {
        events.push_back("drag");
        // Stores a copy, because the test reads the data after the event has been delivered.
        drags.push_back(data);
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};

using Events = std::vector<std::string>;

// One 200×100 button at the canvas centre, with a separate counter for each kind of listener. Load
// has run the building lambda by the time it returns, so the tests can use the button at once.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Load([this](RectTransform& canvas) {
            button = &UiFixture::AddButton("Button", canvas, {0.5f, 0.5f}, {200, 100});
            button->onClick.AddSceneListener([this] { ++sceneClicks; });
            button->onClick.AddListener([this] { ++clicks; });
        });
    }
    UiFixture ui;
    // Points into the loaded scene and does not own the button; after a test destroys the object
    // it must not be used.
    Button* button = nullptr;
    int clicks = 0;
    int sceneClicks = 0;
};

TEST_F(ButtonTest, ClickRunsSceneAndRuntimeListeners) {
    ui.Press(kCentre);
    EXPECT_EQ(clicks, 0) << "not on the press";
    ui.Release(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOnIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
        int clicks;
    };
    // The button spans x 220..320 and y 455..505, so (300, 470) is still on it and (321, 480) is
    // one pixel past its right edge. The path that leaves and comes back shows that the press and
    // release points decide, not what lies between.
    const Case cases[] = {
        {"pressed and released on it", {kCentre, {300, 470}}, 1},
        {"pressed on it, released off it", {kCentre, kOutside}, 0},
        {"pressed off it, released on it", {kOutside, kCentre}, 0},
        {"slid off and back before the release", {kCentre, kOutside, kCentre}, 1},
        {"released just past the edge", {kCentre, {321, 480}}, 0},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's button, so the count starts again for each.
        clicks = 0;
        ui.Press(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i)
            ui.MoveTo(c.path[i]);
        ui.Release(c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, TapBetweenTwoFramesClicks) {
    Input::InjectClick(kCentre);  // press and release land in the same frame
    // One frame handles both queued events in order. Reading just the final button state would
    // find it up, as before, and lose the tap.
    ui.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableNeverClicksAndShowsDisabledTint) {
    button->interactable(false);
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->targetGraphic->tint, button->disabledColor);
    // Switching it back on is enough: the same button and listeners click again, and the refused
    // tap is not made up for later.
    button->interactable(true);
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CanvasGroupCanForbidInteraction) {
    // The button's own interactable flag is left alone; the group's flag by itself blocks the
    // click and gives the disabled tint.
    button->gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->targetGraphic->tint, button->disabledColor);
}

TEST_F(ButtonTest, PressedTintWhileHeld) {
    ui.Press(kCentre);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->tint, button->pressedColor);
    // Letting go off the button still ends the pressed state, so the tint cannot stay stuck on
    // pressedColor.
    ui.Release(kOutside);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->tint, button->normalColor);
}

TEST_F(ButtonTest, TouchPathAndMirroredEventsClickOnce) {
    // The click count runs on through the three gestures, hence 1, 2 and 3 below.
    Input::InjectTouch(Input::TouchPhase::Down, kCentre);
    Input::InjectTouch(Input::TouchPhase::Up, kCentre);
    ui.Step();
    EXPECT_EQ(clicks, 1) << "a real touch";
    // What SDL sends for one mouse click with SDL_HINT_MOUSE_TOUCH_EVENTS: the touch copy first.
    Input::InjectTouch(Input::TouchPhase::Down, kCentre, 0, /*fromMouse=*/true);
    // The real mouse events are interleaved with their touch copies. If both streams counted, this
    // gesture would add two clicks and the total would be 3, not 2.
    Input::InjectMouseButton(0, true, kCentre);
    Input::InjectTouch(Input::TouchPhase::Up, kCentre, 0, /*fromMouse=*/true);
    Input::InjectMouseButton(0, false, kCentre);
    ui.Step();
    EXPECT_EQ(clicks, 2) << "one gesture, once";
    // And for a real touch, whose mouse copy follows it.
    Input::InjectTouch(Input::TouchPhase::Down, kCentre);
    // Here the mouse events are the copies, marked by fromTouch, and the touch is the one that
    // counts.
    Input::InjectMouseButton(0, true, kCentre, /*fromTouch=*/true);
    Input::InjectTouch(Input::TouchPhase::Up, kCentre);
    Input::InjectMouseButton(0, false, kCentre, /*fromTouch=*/true);
    ui.Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, InactiveButtonIsNotHit) {
    button->gameObject().SetActive(false);
    ui.Tap(kCentre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DestroyedWhilePressedIsForgotten) {
    ui.Press(kCentre);
    engine::Destroy(button->gameObject());
    // Runs a frame between the destruction and the release, so the release arrives when the
    // pressed button is already gone.
    ui.Step();
    ui.Release(kCentre);  // nothing to tell: no crash, no click
    EXPECT_EQ(clicks, 0);
}

// The cover is 100 units square, x 245..295 on screen, over a button spanning 220..320. The centre
// tap therefore meets both and the tap at x 310 meets the button alone. The cover takes the press
// only when its own raycastTarget and its group's blocksRaycasts are both on; either one off lets
// the tap through.
TEST(EventSystemTopmost, LaterSiblingOnTopTakesThePress) {
    struct Case {
        const char* what;
        bool coverCatchesRays;
        bool coverBlocksThroughGroup;
        bool expectUnderClicked;
    };
    const Case cases[] = {
        {"cover catches the pointer", true, true, false},
        {"cover lets rays through", false, true, true},
        {"canvas group lets rays through", true, false, true},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so no cover or click count carries over from the case before.
        UiFixture ui;
        Button* under = nullptr;
        int underClicks = 0;
        ui.Load([&](RectTransform& canvas) {
            under = &UiFixture::AddButton("Under", canvas, {0.5f, 0.5f}, {200, 100});
            // Created after the button on the same canvas, which makes it the later sibling and so
            // the topmost.
            engine::Image& cover = UiFixture::AddImage("Cover", canvas, {0.5f, 0.5f}, {100, 100});
            cover.raycastTarget = c.coverCatchesRays;
            if (!c.coverBlocksThroughGroup)
                cover.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
        });
        under->onClick.AddListener([&] { ++underClicks; });
        ui.Tap(kCentre);
        EXPECT_EQ(underClicks, c.expectUnderClicked ? 1 : 0) << c.what;
        ui.Tap({310, 480});  // beside the cover, on the button
        // The second tap reaches the button in every case, so the total is one more than after the
        // first. This shows that a cover blocks its own area and not the whole button.
        EXPECT_EQ(underClicks, c.expectUnderClicked ? 2 : 1) << c.what;
    }
}

TEST(EventSystemTopmost, OverlappingButtonsOnlyTheTopOneClicks) {
    UiFixture ui;
    Button* bottom = nullptr;
    Button* top = nullptr;
    ui.Load([&](RectTransform& canvas) {
        bottom = &UiFixture::AddButton("Bottom", canvas, {0.5f, 0.5f}, {200, 100});
        // The offset of 100 units is 50 px, so this button spans x 270..370 and shares 270..320
        // with the bottom one.
        top = &UiFixture::AddButton("Top", canvas, {0.5f, 0.5f}, {200, 100}, {100, 0});
    });
    int bottomClicks = 0, topClicks = 0;
    bottom->onClick.AddListener([&] { ++bottomClicks; });
    top->onClick.AddListener([&] { ++topClicks; });
    ui.Tap({300, 480});  // in both
    ui.Tap({230, 480});  // only in the bottom one
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 1);
}

TEST(EventSystemTopmost, HigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    UiFixture ui;
    Button* low = nullptr;
    Button* high = nullptr;
    ui.Load([&](RectTransform& canvas) {
        // Low's canvas is created later and keeps its default order. If age decided, Low would
        // take the tap; raising this canvas to 5 must outweigh that.
        canvas.GetComponent<engine::Canvas>()->sortingOrder = 5;
        high = &UiFixture::AddButton("High", canvas, {0.5f, 0.5f}, {200, 100});
        low = &UiFixture::AddButton("Low", UiFixture::CreateCanvas("Second canvas"), {0.5f, 0.5f}, {200, 100});
    });
    int lowClicks = 0, highClicks = 0;
    low->onClick.AddListener([&] { ++lowClicks; });
    high->onClick.AddListener([&] { ++highClicks; });
    ui.Tap(kCentre);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST(EventSystemTopmost, EventsBubbleFromAGraphicToTheParentThatHandlesThem) {
    UiFixture ui;
    Probe* probe = nullptr;
    ui.Load([&](RectTransform& canvas) {
        engine::Image& panel = UiFixture::AddImage("Panel", canvas, {0.5f, 0.5f}, {400, 400});
        probe = &panel.gameObject().AddComponent<Probe>();
        UiFixture::AddImage("Icon", panel.rectTransform(), {0.5f, 0.5f}, {50, 50});  // no handlers
    });
    ui.Tap(kCentre);  // lands on the icon
    // The icon is hit first but handles nothing, so all three events go to the panel's probe. The
    // pointer did not move, so there are no drag events.
    EXPECT_EQ(probe->events, (Events{"down", "up", "click"}));
}

TEST(EventSystemDrag, DragCarriesPositionDeltaPressPositionAndNoCamera) {
    UiFixture ui;
    Probe* probe = nullptr;
    ui.Load([&](RectTransform& canvas) {
        probe = &UiFixture::AddImage("Knob", canvas, {0.5f, 0.5f}, {200, 100}).gameObject().AddComponent<Probe>();
    });
    ui.Press(kCentre);
    ui.MoveTo(kCentre + Vec2(5, 0));  // under the 10 px threshold: no drag yet
    EXPECT_EQ(probe->events, (Events{"down"}));
    // About 41 px from the press point, past the threshold, so "begin" and the first "drag" both
    // come from this move.
    ui.MoveTo(kCentre + Vec2(40, 10));
    ui.MoveTo(kCentre + Vec2(300, 10));  // far outside the knob: the drag goes on
    ui.Release(kCentre + Vec2(300, 10));
    // "up" arrives before "end", and there is no "click" after this drag.
    EXPECT_EQ(probe->events, (Events{"down", "begin", "drag", "drag", "up", "end"}));
    ASSERT_EQ(probe->drags.size(), 2u);
    EXPECT_EQ(probe->drags[0].pressPosition, kCentre);
    EXPECT_EQ(probe->drags[0].position, kCentre + Vec2(40, 10));
    // The delta is measured from the pointer's previous position, not from the press: 40 - 5 = 35
    // and 10 - 0 = 10. For the next move it is 300 - 40 = 260 and 10 - 10 = 0.
    EXPECT_EQ(probe->drags[0].delta, Vec2(35, 10));
    EXPECT_EQ(probe->drags[1].delta, Vec2(260, 0));
    EXPECT_EQ(probe->drags[1].pressEventCamera, nullptr);
    EXPECT_TRUE(probe->drags[1].dragging);
}

TEST(EventSystemDrag, SeveralMovesInOneFrameArriveAsOneDrag) {
    UiFixture ui;
    Probe* probe = nullptr;
    ui.Load([&](RectTransform& canvas) {
        probe = &UiFixture::AddImage("Knob", canvas, {0.5f, 0.5f}, {200, 100}).gameObject().AddComponent<Probe>();
    });
    ui.Press(kCentre);
    // Five moves, at 20 to 100 px from the press, are queued before a single frame. They merge
    // into one drag at the last position, whose delta of 100 covers the whole way.
    for (int i = 1; i <= 5; ++i)
        Input::InjectMouseMove(kCentre + Vec2(20.f * i, 0));
    ui.Step();
    ASSERT_EQ(probe->drags.size(), 1u);
    EXPECT_EQ(probe->drags[0].position, kCentre + Vec2(100, 0));
    EXPECT_EQ(probe->drags[0].delta, Vec2(100, 0));
}

TEST(EventSystemDrag, DraggingAParentCancelsTheClickOfTheButtonPressedInside) {
    UiFixture ui;
    Probe* list = nullptr;
    Button* item = nullptr;
    ui.Load([&](RectTransform& canvas) {
        engine::Image& panel = UiFixture::AddImage("List", canvas, {0.5f, 0.5f}, {800, 800});
        list = &panel.gameObject().AddComponent<Probe>();
        item = &UiFixture::AddButton("Item", panel.rectTransform(), {0.5f, 0.5f}, {200, 100});
    });
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    ui.Press(kCentre);
    EXPECT_TRUE(item->IsPressed());
    ui.MoveTo(kCentre + Vec2(0, 30));
    EXPECT_FALSE(item->IsPressed()) << "released when the list took the drag";
    // Back on the button before the release. Without a drag such a path clicks, as the "slid off
    // and back" case above shows, so the missing click is due to the list taking the drag.
    ui.MoveTo(kCentre);
    ui.Release(kCentre);
    EXPECT_EQ(clicks, 0);
    // The list sees no "down" or "up", because the button inside handles those. The button does
    // not handle drags, so these go up to the list, one "drag" per move.
    EXPECT_EQ(list->events, (Events{"begin", "drag", "drag", "end"}));
}

}  // namespace
