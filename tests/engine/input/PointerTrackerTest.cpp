// One pointer from SDL's mouse and touch streams: with SDL's mirroring on, every gesture comes
// twice (a mouse copy of a touch, a touch copy of the mouse) and must be seen once.
#include "engine/input/PointerTracker.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PointerPhase;
using engine::PointerSample;
using engine::PointerSource;
using engine::PointerTracker;
using engine::Vec2;

// Builds SDL mouse and finger events by hand, runs them through a PointerTracker and checks the
// phases, positions and sources of the samples that come out. Feed sends a whole list through one
// new tracker; the last test keeps its own tracker because it also has to cancel. The tracker
// remembers which stream and finger began the gesture, so the order of events in each list
// matters. Positions come out in pixels of this screen size, with y counted from the bottom.
const Vec2 kScreen{540, 960};

// SDL_Event is a union, so motion and button events must be filled in through their own members.
// The last parameter is the device id: passing SDL_TOUCH_MOUSEID marks the event as SDL's mouse
// copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Finger coordinates are fractions of the window from 0 to 1, with y from the top, unlike the
// whole pixels of mouse events. SDL_MOUSE_TOUCHID as the touch id marks a touch copy of the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID touch = 1, SDL_FingerID finger = 0) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

std::vector<PointerPhase> Phases(const std::vector<PointerSample>& samples) {
    std::vector<PointerPhase> phases;
    for (const PointerSample& sample : samples)
        phases.push_back(sample.phase);
    return phases;
}

// A new tracker for each call keeps a gesture left open by one list from affecting the next.
std::vector<PointerSample> Feed(const std::vector<SDL_Event>& events) {
    PointerTracker tracker;
    std::vector<PointerSample> out;
    for (const SDL_Event& event : events)
        tracker.Handle(event, kScreen, out);
    return out;
}

// What one press, one move and one release must give, however many copies SDL adds.
const std::vector<PointerPhase> kOneDrag{PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};

TEST(PointerTracker, MouseAloneDrivesThePointer) {
    const auto samples =
        Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 950), Mouse(SDL_MOUSEMOTION, 20, 940), Mouse(SDL_MOUSEBUTTONUP, 20, 940)});
    EXPECT_EQ(Phases(samples), kOneDrag);
    // x = 10 + 0.5, and y = 960 - 950 - 0.5 = 9.5.
    EXPECT_EQ(samples[0].position, Vec2(10.5f, 9.5f)) << "pixel centre, y from the bottom";
    EXPECT_EQ(samples[0].source, PointerSource::Mouse);
}

TEST(PointerTracker, TouchAloneDrivesThePointer) {
    const auto samples = Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.25f), Finger(SDL_FINGERMOTION, 0.6f, 0.25f),
                               Finger(SDL_FINGERUP, 0.6f, 0.25f)});
    EXPECT_EQ(Phases(samples), kOneDrag);
    // x = 0.5 × 540 = 270 and y = (1 - 0.25) × 960 = 720; a touch is not tied to a pixel, so no
    // half is added.
    EXPECT_EQ(samples[0].position, Vec2(270, 720));
    EXPECT_EQ(samples[0].source, PointerSource::Touch);
}

TEST(PointerTracker, MirroredGestureIsDeliveredOnce) {
    // SDL sends the touch copy of a mouse press before the mouse event itself, and the mouse copy
    // of a real touch after the touch; either way one gesture must come out.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        PointerSource source;
    };
    // Both copies name the same spots: 0.1 × 540 = 54, 0.1 × 960 = 96 and 0.2 × 540 = 108. Each
    // list has six events and must give three samples.
    const Case cases[] = {
        {"mouse mirrored as touch",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), Mouse(SDL_MOUSEBUTTONDOWN, 54, 96),
          Finger(SDL_FINGERMOTION, 0.2f, 0.1f, SDL_MOUSE_TOUCHID), Mouse(SDL_MOUSEMOTION, 108, 96),
          Finger(SDL_FINGERUP, 0.2f, 0.1f, SDL_MOUSE_TOUCHID), Mouse(SDL_MOUSEBUTTONUP, 108, 96)},
         PointerSource::Touch},
        {"touch mirrored as mouse",
         {Finger(SDL_FINGERDOWN, 0.1f, 0.1f), Mouse(SDL_MOUSEBUTTONDOWN, 54, 96, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERMOTION, 0.2f, 0.1f), Mouse(SDL_MOUSEMOTION, 108, 96, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 0.2f, 0.1f), Mouse(SDL_MOUSEBUTTONUP, 108, 96, SDL_TOUCH_MOUSEID)},
         PointerSource::Touch},
        {"mouse first, its touch copy after",
         {Mouse(SDL_MOUSEBUTTONDOWN, 54, 96), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
          Mouse(SDL_MOUSEMOTION, 108, 96), Finger(SDL_FINGERMOTION, 0.2f, 0.1f, SDL_MOUSE_TOUCHID),
          Mouse(SDL_MOUSEBUTTONUP, 108, 96), Finger(SDL_FINGERUP, 0.2f, 0.1f, SDL_MOUSE_TOUCHID)},
         PointerSource::Mouse},
    };
    for (const Case& c : cases) {
        const auto samples = Feed(c.events);
        EXPECT_EQ(Phases(samples), kOneDrag) << c.what;
        // The stream whose press arrives first owns the gesture to its end, which is why the
        // mirrored mouse in the first case reports Touch. Checking each sample catches a switch
        // halfway.
        for (const PointerSample& sample : samples)
            EXPECT_EQ(sample.source, c.source) << c.what;
    }
}

TEST(PointerTracker, MouseCopyOfATouchNeverStartsAGesture) {
    // No touch comes before these events, so the copy has to be recognised by its device id and
    // not by a gesture already under way.
    const auto samples = Feed(
        {Mouse(SDL_MOUSEBUTTONDOWN, 54, 96, SDL_TOUCH_MOUSEID), Mouse(SDL_MOUSEBUTTONUP, 54, 96, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(samples.empty());
}

TEST(PointerTracker, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    // Finger 1 goes down, moves and lifts while finger 0 is held; its release must not end the
    // first finger's gesture.
    const auto samples = Feed({Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 1, 0), Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 1, 1),
                               Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 1, 1), Finger(SDL_FINGERUP, 0.8f, 0.8f, 1, 1),
                               Finger(SDL_FINGERUP, 0.1f, 0.1f, 1, 0)});
    EXPECT_EQ(Phases(samples), (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
    // This is the first finger's place, 0.1 × 540 = 54 and 0.9 × 960 = 864; the second finger's
    // would have been x = 432.
    EXPECT_EQ(samples[1].position, Vec2(54, 864));
}

TEST(PointerTracker, HoverAndOtherButtonsAreNoPointer) {
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    // If the right press counted as a held pointer, the left release after it would come out as an
    // Up.
    const auto samples = Feed({Mouse(SDL_MOUSEMOTION, 10, 10), right, Mouse(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_TRUE(samples.empty()) << "a release without a press is dropped too";
}

TEST(PointerTracker, CancelEndsAHeldGestureWhereItWas) {
    PointerTracker tracker;
    std::vector<PointerSample> out;
    tracker.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), kScreen, out);
    tracker.Handle(Mouse(SDL_MOUSEMOTION, 30, 10), kScreen, out);
    // No release event arrives, so Cancel adds the Up itself at the last known position: 30 + 0.5
    // and 960 - 10 - 0.5 = 949.5.
    tracker.Cancel(out);
    ASSERT_EQ(Phases(out), kOneDrag);
    EXPECT_EQ(out.back().position, Vec2(30.5f, 949.5f));
    EXPECT_FALSE(tracker.IsDown());
}

}  // namespace
