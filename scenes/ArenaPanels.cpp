// End-of-match panels and the connection screen, in reference canvas units (1080×1920, y up).
// The results and the leaderboard are one table layout: title, column caption, 92-unit rows,
// buttons along the bottom.
#include "scenes/ArenaPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/RowControl.h"
#include "menus/ChooseLevelPanel.h"
#include "menus/ConnectingServer.h"
#include "scenes/ArenaHud.h"
#include "scenes/HudWidgets.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace scenes {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::TextAlignment;
using engine::Vec2;
using engine::Vec4;

constexpr float kConnectingSeconds = 2.5f;
// The row texts, the list's height and the offset of each row all derive from this, and
// TableHeight grows with it, so a new value keeps the table aligned.
constexpr float kRowHeight = 92;
// Sizes the panel and its list and sets how many RowControls are made, so the leaderboard's
// indices run from 0 to 9.
constexpr int kLeaderboardRows = 10;

// One line of a ranking table: place, name and a number at the right.
void RankingRow(RectTransform& row, int place, Text*& name, Text*& number) {
    // Across the 880-unit row the place takes 10 to 100, the name 120 to 640 and the number 660 to
    // 860. Widening one column means moving its neighbour, or the texts overlap.
    AddText("Place", row, {0, 0.5f}, {90, kRowHeight}, {10, 0}, std::to_string(place) + ".", 50,
            TextAlignment::MiddleRight, kDim);
    name = &AddText("PlayerName", row, {0, 0.5f}, {520, kRowHeight}, {120, 0}, "", 50, TextAlignment::MiddleLeft);
    name->wrap = false;
    name->fitWidth = true;  // names come from players, up to 32 characters on an online board
    number = &AddText("Lvl", row, {1, 0.5f}, {200, kRowHeight}, {-20, 0}, "", 50, TextAlignment::MiddleRight);
}

float TableHeight(int rows) {
    // 190 covers the title and column caption and must match the offset in TableRows; 350 is room
    // for the buttons along the bottom. Ten rows give 190 + 920 + 350 = 1460. With the panel set
    // 40 below the middle, 14 rows (1828) still fit the 1920 canvas, while 15 run past its bottom
    // edge.
    return 190 + kRowHeight * static_cast<float>(rows) + 350;
}

Image& TablePanel(const std::string& name, RectTransform& canvas, int rows, const char* rusTitle, const char* engTitle,
                  const char* rusColumn, const char* engColumn) {
    Image& panel = Panel(name, canvas, {0.5f, 0.5f}, {940, TableHeight(rows)}, {0, -40}, kOpaquePanelColour);
    Localize(AddText("Title", panel.rectTransform(), {0.5f, 1}, {880, 110}, {0, -20}, "", 72), rusTitle, engTitle);
    // The caption ends 185 below the panel's top, 5 units above the first row.
    Localize(AddText("Column", panel.rectTransform(), {1, 1}, {400, 50}, {-40, -135}, "", 36,
                     TextAlignment::MiddleRight, kDim),
             rusColumn, engColumn);
    return panel;
}

RectTransform& TableRows(RectTransform& panel, int rows) {
    return Element("PlayerStats", panel, {0.5f, 1}, {880, kRowHeight * static_cast<float>(rows)}, {0, -190});
}

RectTransform& TableRow(RectTransform& list, int i) {
    // The index counts from 0 but the name from 1: i = 2 gives "Row 3", 184 units below the list's
    // top.
    return Element("Row " + std::to_string(i + 1), list, {0.5f, 1}, {880, kRowHeight},
                   {0, -kRowHeight * static_cast<float>(i)});
}

}  // namespace

// Returns the panel still active: CreateArenaHud hides it after adding PanelWin, the other buttons
// and the connection screen.
ComplitePanel& ResultsPanel(RectTransform& canvas, int rows) {
    Image& panel = TablePanel("ComplitePanel", canvas, rows, "Результаты", "Results", "Предметы", "Items");
    RectTransform& list = TableRows(panel.rectTransform(), rows);
    for (int i = 0; i < rows; ++i) {
        Text* name = nullptr;
        Text* items = nullptr;
        // The two pointers are dropped here. ComplitePanel receives only the list object, so check
        // how it finds the texts before renaming or renesting them.
        RankingRow(TableRow(list, i), i + 1, name, items);
    }
    auto& results = panel.gameObject().AddComponent<ComplitePanel>();
    results.parentPlayerStats = &list.gameObject();
    // Sits above the bottom pair, Leaderboard and Locations, which fill 40 to 170. This one fills
    // 190 to 330, inside the 350 that TableHeight reserves.
    results.continueButton = &LocalizedButton("ContinueButton", panel.rectTransform(), {0.5f, 0}, {860, 140}, {0, 190},
                                              kGreen, "Продолжить", "Continue", 64);
    return results;
}

GameObject& LeaderboardPanel(RectTransform& canvas) {
    Image& panel =
        TablePanel("GlobalLeaderBoard", canvas, kLeaderboardRows, "Таблица лидеров", "Leaderboard", "Очки", "Score");
    RectTransform& list = TableRows(panel.rectTransform(), kLeaderboardRows);
    for (int i = 0; i < kLeaderboardRows; ++i) {
        RectTransform& row = TableRow(list, i);
        Text* name = nullptr;
        Text* score = nullptr;
        RankingRow(row, i + 1, name, score);
        auto& control = row.gameObject().AddComponent<RowControl>();
        // Zero-based, one less than the place printed on the same row.
        control._index = i;
        control._namePlayer = name;
        control._scorePlayer = score;
    }
    return panel.gameObject();
}

ConnectingServer& ConnectingScreen(RectTransform& canvas) {
    RectTransform& screen = FillElement("ConnectingServer", canvas);
    screen.gameObject().AddComponent<Image>().color = kScreenColour;
    Localize(AddText("Title", screen, {0.5f, 0.56f}, {960, 120}, {0, 0}, "", 64), "Подключение к серверу…",
             "Connecting to the server…");
    Image& track =
        AddImage("BarBack", screen, {0.5f, 0.47f}, {800, 56}, {0, 0}, Sprite::RoundedRectangle, {1, 1, 1, 0.18f});
    track.raycastTarget = false;
    // Same place and size as the track and created after it, so the fill covers the track as it
    // grows from 0.
    Image& bar = AddImage("Bar", screen, {0.5f, 0.47f}, {800, 56}, {0, 0}, Sprite::RoundedRectangle, kGreen);
    bar.fillMethod = engine::FillMode::Horizontal;
    bar.fillAmount(0);
    bar.raycastTarget = false;
    auto& connecting = screen.gameObject().AddComponent<ConnectingServer>();
    connecting.bar = &bar;
    connecting.procent = &AddText("Procent", screen, {0.5f, 0.47f}, {400, 80}, {0, -90}, "0%", 56);
    connecting.connectingTime = kConnectingSeconds;
    screen.gameObject().SetActive(false);
    return connecting;
}

// The location panel sits in a holder that dims the screen; choosing a location hides the
// holder, the back button returns to the results.
ChooseLevelPanel& LocationPanel(RectTransform& canvas, GameObject& results) {
    // The chooser goes on the inner panel, directly under this holder. LocationsButton relies on
    // that nesting to find what it shows.
    RectTransform& holder = FillElement("LocationsPanel", canvas);
    holder.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.55f};
    const auto& locations = ArenaLocations();
    // Each location adds 180: a 150 button and a 30 gap. Two locations give 760; the last button
    // ends 510 below the top and Back begins at 600, a 90 gap that holds for any count.
    const float height = 220 + 180 * static_cast<float>(locations.size()) + 180;
    Image& panel = Panel("ChooseLevelPanel", holder, {0.5f, 0.5f}, {860, height}, {0, 0}, {0.08f, 0.1f, 0.16f, 0.95f});
    Localize(AddText("Title", panel.rectTransform(), {0.5f, 1}, {800, 110}, {0, -30}, "", 66), "Выбери локацию",
             "Choose a location");
    auto& chooser = panel.gameObject().AddComponent<ChooseLevelPanel>();
    for (size_t i = 0; i < locations.size(); ++i) {
        const ArenaLocation& location = locations[i];
        LabeledButton made = AddButton(location.sceneName + "Button", panel.rectTransform(), {0.5f, 1}, {700, 150},
                                       {0, -180 - 180 * static_cast<float>(i)}, kBlue, location.engTitle, 60);
        Localize(made.label, location.rusTitle, location.engTitle);
        chooser.buttons.push_back({&made.button, location.sceneName});
    }
    engine::Button& back =
        LocalizedButton("BackButton", panel.rectTransform(), {0.5f, 0}, {500, 120}, {0, 40}, kGrey, "Назад", "Back");
    // The listener holds Refs and tests each one separately, so a missing object neither gets
    // dereferenced nor stops the other from being switched.
    back.onClick.AddSceneListener([holderObject = engine::Ref<GameObject>(&holder.gameObject()),
                                   resultsObject = engine::Ref<GameObject>(&results)] {
        if (holderObject)
            holderObject->SetActive(false);
        if (resultsObject)
            resultsObject->SetActive(true);
    });
    holder.gameObject().SetActive(false);
    return chooser;
}

// The results' way to the location panel, bound in the scene.
void LocationsButton(ComplitePanel& results, ChooseLevelPanel& chooser) {
    engine::Button& open = LocalizedButton("LocationsButton", results.GetComponent<Image>()->rectTransform(), {1, 0},
                                           {410, 130}, {-40, 40}, kOrange, "Локации", "Locations");
    // The chooser's parent is the dimming holder. Activating the chooser's own object instead
    // would show nothing, since the holder above it starts inactive.
    GameObject* holder = &chooser.transform().parent()->gameObject();
    open.onClick.AddSceneListener([resultsObject = engine::Ref<GameObject>(&results.gameObject()),
                                   holderObject = engine::Ref<GameObject>(holder)] {
        if (resultsObject)
            resultsObject->SetActive(false);
        if (holderObject)
            holderObject->SetActive(true);
    });
}

}  // namespace scenes
