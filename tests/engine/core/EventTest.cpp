// Events keep scene-bound listeners apart from run-time ones.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks who is called and in what order when an event is invoked, also when a listener changes
// the list meanwhile. The run-time listener is added first here, so "scene 1" coming first shows
// that order of adding does not decide.
TEST(Event, SceneListenersRunFirstAndSurviveRemoveAllListeners) {
    engine::Event<int> clicked;
    std::vector<std::string> calls;
    clicked.AddListener([&](int v) { calls.push_back("runtime " + std::to_string(v)); });
    clicked.AddSceneListener([&](int v) { calls.push_back("scene " + std::to_string(v)); });
    clicked.Invoke(1);
    clicked.RemoveAllListeners();
    clicked.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 1", "runtime 1", "scene 2"}));
}

TEST(Event, ListenerAddedOrRemovedDuringInvokeTakesEffectNextTime) {
    engine::Event<> fired;
    int later = 0;
    int removable = 0;
    int id = 0;
    fired.AddListener([&] {
        fired.AddListener([&] { ++later; });
        // The id is captured by reference, as it is assigned only after this listener is added.
        fired.RemoveListener(id);
    });
    id = fired.AddListener([&] { ++removable; });
    fired.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(removable, 1);
    fired.Invoke();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(removable, 1);
}

}  // namespace
