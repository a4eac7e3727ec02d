// The arena's panels around the end of a match: the results with one row per tornado, the
// global leaderboard, the location panel, and the connection screen in front of every arena.
#pragma once

class ChooseLevelPanel;
class ComplitePanel;
class ConnectingServer;

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace scenes {

// The results, hidden until the match ends, with Continue and Leaderboard buttons of its own.
ComplitePanel& ResultsPanel(engine::RectTransform& canvas, int rows);
engine::GameObject& LeaderboardPanel(engine::RectTransform& canvas);
// The location panel, in a holder that dims the screen; its Back button returns to `results`.
ChooseLevelPanel& LocationPanel(engine::RectTransform& canvas, engine::GameObject& results);
// The results' button that opens the location panel, bound in the scene.
void LocationsButton(ComplitePanel& results, ChooseLevelPanel& chooser);
// Opaque and over the whole screen; hidden until a caller starts it.
ConnectingServer& ConnectingScreen(engine::RectTransform& canvas);

}  // namespace scenes
