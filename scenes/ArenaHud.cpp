// HUD construction in reference canvas units (1080×1920, y up). Read-outs sit along the top,
// out of the thumb's way; the booster button sits where a right thumb rests; panels that end
// the match take the middle of the screen.
#include "scenes/ArenaHud.h"

#include "control/JoysticController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/PanelWin.h"
#include "hud/RowControl.h"
#include "hud/UIManager.h"
#include "menus/ChooseLevelPanel.h"
#include "menus/ConnectingServer.h"
#include "scenes/UiBuilder.h"
#include "services/LocalizationBase.h"
#include "services/Localizations.h"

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

const Vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.78f};
const Vec4 kScreenColour{0.07f, 0.09f, 0.14f, 1};
const Vec4 kGreen{0.27f, 0.7f, 0.38f, 1};
const Vec4 kBlue{0.25f, 0.5f, 0.9f, 1};
const Vec4 kOrange{0.95f, 0.55f, 0.15f, 1};
const Vec4 kGrey{0.4f, 0.43f, 0.5f, 1};
const Vec4 kDim{0.8f, 0.84f, 0.9f, 1};

constexpr float kConnectingSeconds = 2.5f;
constexpr float kRowHeight = 92;
constexpr int kLeaderboardRows = 10;

// The game's translation table: the two keys the HUD asks the code for.
void FillTranslations(LocalizationBase& table) {
    table.elements = {
        {"DieCount", "Поглощено: ", "Swallowed: "},
        {"max", "Макс. уровень", "Max level"},
    };
}

// A static text that switches to Russian or English at its start.
Text& Localize(Text& text, std::string rus, std::string eng) {
    auto& localized = text.gameObject().AddComponent<Localizations>();
    localized.typeContent = ContentType::TEXT;
    text.text(eng);
    localized.rusText = std::move(rus);
    localized.engText = std::move(eng);
    return text;
}

Image& Panel(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
             Vec4 colour = kPanelColour) {
    Image& image = AddImage(name, parent, anchor, size, position, Sprite::RoundedRectangle, colour);
    image.raycastTarget = false;
    return image;
}

// A button whose label switches language.
engine::Button& Button(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 size, Vec2 position,
                       Vec4 colour, const char* rus, const char* eng, float fontSize = 54) {
    LabeledButton made = AddButton(name, parent, anchor, size, position, colour, eng, fontSize);
    Localize(made.label, rus, eng);
    return made.button;
}

JoysticController& Joystick(RectTransform& canvas) {
    // The whole screen takes the finger; the background follows the press.
    RectTransform& area = FillElement("JoystickArea", canvas);
    auto& catcher = area.gameObject().AddComponent<Image>();
    catcher.color = {0, 0, 0, 0};
    Image& ring = AddImage("ImgBg", area, {0.5f, 0.2f}, {320, 320}, {0, 0}, Sprite::Ring, {1, 1, 1, 0.45f});
    // The mapping's zero point (−w/2, h/2) is the image's centre with the pivot at the lower-right.
    ring.rectTransform().pivot = {1, 0};
    ring.rectTransform().anchoredPosition({160, -160});
    ring.raycastTarget = false;
    auto& joystick = area.gameObject().AddComponent<JoysticController>();
    joystick.ImgBg = &ring;
    return joystick;
}

struct ReadOuts {
    Text* timer = nullptr;
    Text* score = nullptr;
    Text* dieCount = nullptr;
    RectTransform* scoreGroup = nullptr;
};

ReadOuts TopReadOuts(RectTransform& canvas) {
    ReadOuts texts;
    Image& timerPanel = Panel("TimerPanel", canvas, {0.5f, 1}, {300, 120}, {0, -40});
    texts.timer = &Label(timerPanel.rectTransform(), "", 72);
    texts.timer->gameObject().name = "TimerText";

    // The score's own parent groups everything that only makes sense while playing for growth:
    // the score box and the booster button go with it when the results come.
    RectTransform& scoreGroup = FillElement("ScorePanel", canvas);
    Image& scoreBox = Panel("ScoreBox", scoreGroup, {0, 1}, {470, 140}, {40, -185});
    Localize(AddText("Caption", scoreBox.rectTransform(), {0.5f, 1}, {450, 50}, {0, -8}, "", 36,
                     TextAlignment::MiddleCenter, kDim),
             "До нового уровня", "Next level");
    texts.score = &AddText("ScoreText", scoreGroup, {0, 1}, {450, 80}, {50, -237}, "", 58);
    texts.scoreGroup = &scoreGroup;

    Image& diePanel = Panel("DieCountPanel", canvas, {1, 1}, {470, 140}, {-40, -185});
    texts.dieCount = &Label(diePanel.rectTransform(), "", 52);
    texts.dieCount->gameObject().name = "DieCountText";
    return texts;
}

// The level-up booster: the button and the count of boosters on a badge at its corner.
void BoosterButton(RectTransform& group, UIManager& manager) {
    engine::Button& button =
        Button("LvlPlusButton", group, {1, 0.34f}, {230, 200}, {-30, 0}, kOrange, "Уровень +1", "Level +1", 46);
    Image& badge = AddImage("CountBadge", button.GetComponent<Image>()->rectTransform(), {1, 1}, {90, 90}, {20, 20},
                            Sprite::Circle, {0.85f, 0.15f, 0.2f, 1});
    badge.raycastTarget = false;
    manager.LvlPlusButton = &button;
    manager.lvlAddCountText = &Label(badge.rectTransform(), "0", 46);
}

Image& DeathPanel(RectTransform& canvas) {
    Image& panel = Panel("DeathPanel", canvas, {0.5f, 0.62f}, {800, 200}, {0, 0}, {0.55f, 0.05f, 0.05f, 0.78f});
    Localize(Label(panel.rectTransform(), "", 64), "Тебя поглотили!", "You were swallowed!");
    panel.gameObject().SetActive(false);
    return panel;
}

// One line of a ranking table: place, name and a number at the right.
void RankingRow(RectTransform& row, int place, Text*& name, Text*& number) {
    AddText("Place", row, {0, 0.5f}, {90, kRowHeight}, {10, 0}, std::to_string(place) + ".", 50,
            TextAlignment::MiddleRight, kDim);
    name = &AddText("PlayerName", row, {0, 0.5f}, {520, kRowHeight}, {120, 0}, "", 50, TextAlignment::MiddleLeft);
    name->wrap = false;
    number = &AddText("Lvl", row, {1, 0.5f}, {200, kRowHeight}, {-20, 0}, "", 50, TextAlignment::MiddleRight);
}

float TableHeight(int rows) {
    return 190 + kRowHeight * static_cast<float>(rows) + 350;
}

Image& TablePanel(const std::string& name, RectTransform& canvas, int rows, const char* rusTitle, const char* engTitle,
                  const char* rusColumn, const char* engColumn) {
    Image& panel = Panel(name, canvas, {0.5f, 0.5f}, {940, TableHeight(rows)}, {0, -40}, {0.08f, 0.1f, 0.16f, 0.96f});
    Localize(AddText("Title", panel.rectTransform(), {0.5f, 1}, {880, 110}, {0, -20}, "", 72), rusTitle, engTitle);
    Localize(AddText("Column", panel.rectTransform(), {1, 1}, {400, 50}, {-40, -135}, "", 36,
                     TextAlignment::MiddleRight, kDim),
             rusColumn, engColumn);
    return panel;
}

RectTransform& TableRows(RectTransform& panel, int rows) {
    return Element("PlayerStats", panel, {0.5f, 1}, {880, kRowHeight * static_cast<float>(rows)}, {0, -190});
}

RectTransform& TableRow(RectTransform& list, int i) {
    return Element("Row " + std::to_string(i + 1), list, {0.5f, 1}, {880, kRowHeight},
                   {0, -kRowHeight * static_cast<float>(i)});
}

ComplitePanel& ResultsPanel(RectTransform& canvas, int rows) {
    Image& panel = TablePanel("ComplitePanel", canvas, rows, "Результаты", "Results", "Предметы", "Items");
    RectTransform& list = TableRows(panel.rectTransform(), rows);
    for (int i = 0; i < rows; ++i) {
        Text* name = nullptr;
        Text* items = nullptr;
        RankingRow(TableRow(list, i), i + 1, name, items);
    }
    auto& results = panel.gameObject().AddComponent<ComplitePanel>();
    results.parentPlayerStats = &list.gameObject();
    results.continueButton = &Button("ContinueButton", panel.rectTransform(), {0.5f, 0}, {860, 140}, {0, 190}, kGreen,
                                     "Продолжить", "Continue", 64);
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
    RectTransform& holder = FillElement("LocationsPanel", canvas);
    holder.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.55f};
    const auto& locations = ArenaLocations();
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
        Button("BackButton", panel.rectTransform(), {0.5f, 0}, {500, 120}, {0, 40}, kGrey, "Назад", "Back");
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
    engine::Button& open = Button("LocationsButton", results.GetComponent<Image>()->rectTransform(), {1, 0}, {410, 130},
                                  {-40, 40}, kOrange, "Локации", "Locations");
    GameObject* holder = &chooser.transform().parent()->gameObject();
    open.onClick.AddSceneListener([resultsObject = engine::Ref<GameObject>(&results.gameObject()),
                                   holderObject = engine::Ref<GameObject>(holder)] {
        if (resultsObject)
            resultsObject->SetActive(false);
        if (holderObject)
            holderObject->SetActive(true);
    });
}

}  // namespace

const std::vector<ArenaLocation>& ArenaLocations() {
    static const std::vector<ArenaLocation> locations{{"City", "Город", "City"}, {"Harbor", "Гавань", "Harbor"}};
    return locations;
}

ArenaHud CreateArenaHud(int resultRows) {
    ArenaHud hud;
    auto& translations = GameObject::Create("Localization").AddComponent<LocalizationBase>();
    FillTranslations(translations);
    hud.translations = &translations;

    GameObject& canvasObject = GameObject::Create("Canvas");
    RectTransform& canvas = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();

    hud.joystick = &Joystick(canvas);
    const ReadOuts texts = TopReadOuts(canvas);
    auto& manager = canvasObject.AddComponent<UIManager>();
    manager.timerText = texts.timer;
    manager.scoreText = texts.score;
    manager.dieCountText = texts.dieCount;
    manager.menuButton = &Button("MenuButton", canvas, {0, 1}, {210, 120}, {40, -40}, kGrey, "Меню", "Menu");
    BoosterButton(*texts.scoreGroup, manager);
    manager.deathPanel = &DeathPanel(canvas).gameObject();

    ComplitePanel& results = ResultsPanel(canvas, resultRows);
    manager.complitePanel = &results.gameObject();
    manager.glLeaderBoardButton = &Button("GlLeaderBoardButton", results.GetComponent<Image>()->rectTransform(), {0, 0},
                                          {410, 130}, {40, 40}, kBlue, "Рейтинг", "Leaderboard");
    auto& win = results.gameObject().AddComponent<PanelWin>();
    win.menuButton = manager.menuButton;
    win.dieCountText = manager.dieCountText;

    GameObject& leaderboard = LeaderboardPanel(canvas);
    manager.globbalLeaderBoard = &leaderboard;
    manager.glLeaderBoardButtonClose =
        &Button("GlLeaderBoardButtonClose", leaderboard.GetComponent<Image>()->rectTransform(), {0.5f, 0}, {600, 130},
                {0, 40}, kGrey, "Закрыть", "Close");
    leaderboard.SetActive(false);

    ChooseLevelPanel& chooser = LocationPanel(canvas, results.gameObject());
    LocationsButton(results, chooser);
    // The connection screen is drawn last, over everything, and outside the results and
    // location panels so that hiding them leaves it running.
    ConnectingServer& connecting = ConnectingScreen(canvas);
    chooser.connecting = &connecting;
    results.connecting = &connecting;
    results.gameObject().SetActive(false);

    hud.manager = &manager;
    hud.results = &results;
    hud.connecting = &connecting;
    hud.locations = &chooser;
    return hud;
}

}  // namespace scenes
