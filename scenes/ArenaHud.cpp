// HUD construction in reference canvas units (1080×1920, y up). Read-outs sit along the top,
// out of the thumb's way; the booster button sits where a right thumb rests; the panels that end
// the match (scenes/ArenaPanels) take the middle of the screen.
#include "scenes/ArenaHud.h"

#include "control/JoysticController.h"
#include "control/JoystickKnob.h"
#include "engine/core/EnableEvents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/ComplitePanel.h"
#include "hud/LoseCircle.h"
#include "hud/MatchPause.h"
#include "hud/PanelWin.h"
#include "hud/UIManager.h"
#include "hud/UtilitieRestart.h"
#include "menus/ChooseLevelPanel.h"
#include "menus/ConnectingServer.h"
#include "scenes/AdPanels.h"
#include "scenes/ArenaPanels.h"
#include "scenes/HudWidgets.h"
#include "scenes/PauseScreen.h"
#include "scenes/UiBuilder.h"
#include "services/LocalizationBase.h"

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

// The game's translation table: the two keys the HUD asks the code for.
void FillTranslations(LocalizationBase& table) {
    table.elements = {
        {"DieCount", "Поглощено: ", "Swallowed: "},
        {"max", "Макс. уровень", "Max level"},
    };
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
    Image& knob = AddImage("Knob", area, {0, 0}, {130, 130}, {0, 0}, Sprite::Circle, {1, 1, 1, 0.7f});
    Image& steer = AddImage("SteerArrow", area, {0, 0}, {90, 90}, {0, 0}, Sprite::Arrow, {1, 1, 1, 0.85f});
    for (Image* part : {&knob, &steer}) {
        part->rectTransform().pivot = {0.5f, 0.5f};
        part->raycastTarget = false;
    }
    auto& shown = area.gameObject().AddComponent<JoystickKnob>();
    shown.joystick = &joystick;
    shown.knob = &knob;
    shown.direction = &steer;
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
    engine::Button& button = LocalizedButton("LvlPlusButton", group, {1, 0.34f}, {230, 200}, {-30, 0}, kOrange,
                                             "Уровень +1", "Level +1", 46);
    Image& badge = AddImage("CountBadge", button.GetComponent<Image>()->rectTransform(), {1, 1}, {90, 90}, {20, 20},
                            Sprite::Circle, {0.85f, 0.15f, 0.2f, 1});
    badge.raycastTarget = false;
    manager.LvlPlusButton = &button;
    manager.lvlAddCountText = &Label(badge.rectTransform(), "0", 46);
}

// The death panel: the title over the death circle, whose revive button offers a video. The
// circle starts counting each time the panel shows (bound in the scene). It stands above the
// middle of the screen: the swallowed tornado's red countdown, below it, showed through it.
Image& DeathPanel(RectTransform& canvas, LoseCircle*& circleOut) {
    Image& panel = Panel("DeathPanel", canvas, {0.5f, 0.67f}, {860, 470}, {0, 0}, {0.55f, 0.05f, 0.05f, 0.78f});
    Localize(AddText("Title", panel.rectTransform(), {0.5f, 1}, {820, 110}, {0, -25}, "", 64), "Тебя поглотили!",
             "You were swallowed!");
    RectTransform& holder = Element("LoseCircle", panel.rectTransform(), {0.5f, 0}, {820, 280}, {0, 35});
    Image& back = AddImage("CircleBack", holder, {0, 0.5f}, {240, 240}, {40, 0}, Sprite::Ring, {1, 1, 1, 0.25f});
    back.raycastTarget = false;
    Image& circle = AddImage("Circle", holder, {0, 0.5f}, {240, 240}, {40, 0}, Sprite::Ring, kOrange);
    circle.fillMethod = engine::FillMode::Radial360;
    circle.raycastTarget = false;
    auto& lose = holder.gameObject().AddComponent<LoseCircle>();
    lose.circle = &circle;
    lose.adsButton = &LocalizedButton("AdsButton", holder, {1, 0.5f}, {500, 180}, {-30, 0}, kGreen,
                                      "Вернуться сейчас за видео", "Come back now: watch a video", 46);
    panel.gameObject().AddComponent<engine::EnableEvents>().onEnable.AddSceneListener(
        [circleRef = engine::Ref<LoseCircle>(&lose)] {
            if (!circleRef)
                return;
            circleRef->gameObject().SetActive(true);
            circleRef->TimerStart();
        });
    panel.gameObject().SetActive(false);
    circleOut = &lose;
    return panel;
}

// A fresh match of the same arena, from the top-right corner: far from both thumbs.
void RestartButton(RectTransform& canvas) {
    engine::Button& restart =
        LocalizedButton("RestartButton", canvas, {1, 1}, {230, 120}, {-40, -40}, kGrey, "Заново", "Restart", 48);
    restart.gameObject().AddComponent<UtilitieRestart>();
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
    manager.menuButton = &LocalizedButton("MenuButton", canvas, {0, 1}, {210, 120}, {40, -40}, kGrey, "Меню", "Menu");
    BoosterButton(*texts.scoreGroup, manager);
    manager.deathPanel = &DeathPanel(canvas, hud.loseCircle).gameObject();
    RestartButton(canvas);

    ComplitePanel& results = ResultsPanel(canvas, resultRows);
    manager.complitePanel = &results.gameObject();
    manager.glLeaderBoardButton =
        &LocalizedButton("GlLeaderBoardButton", results.GetComponent<Image>()->rectTransform(), {0, 0}, {410, 130},
                         {40, 40}, kBlue, "Рейтинг", "Leaderboard");
    auto& win = results.gameObject().AddComponent<PanelWin>();
    win.menuButton = manager.menuButton;
    win.dieCountText = manager.dieCountText;

    GameObject& leaderboard = LeaderboardPanel(canvas);
    manager.globbalLeaderBoard = &leaderboard;
    manager.glLeaderBoardButtonClose =
        &LocalizedButton("GlLeaderBoardButtonClose", leaderboard.GetComponent<Image>()->rectTransform(), {0.5f, 0},
                         {600, 130}, {0, 40}, kGrey, "Закрыть", "Close");
    leaderboard.SetActive(false);

    hud.ads = &CreateAdFlow(canvas);
    ChooseLevelPanel& chooser = LocationPanel(canvas, results.gameObject());
    LocationsButton(results, chooser);
    MatchPause& pause = PauseScreen(canvas);
    // The connection screen is drawn last, over everything, and outside the results and
    // location panels so that hiding them leaves it running.
    ConnectingServer& connecting = ConnectingScreen(canvas);
    chooser.connecting = &connecting;
    pause.connecting = &connecting;
    results.connecting = &connecting;
    results.gameObject().SetActive(false);

    hud.manager = &manager;
    hud.results = &results;
    hud.connecting = &connecting;
    hud.locations = &chooser;
    return hud;
}

}  // namespace scenes
