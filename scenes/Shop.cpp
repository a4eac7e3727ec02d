// The shop in reference canvas units (1080×1920, y up), for a phone held upright: the way back
// and the extra offer along the top, the preview tornado in the middle between the arrows, the
// buttons that go on where the thumbs are, and the bottom strip left free for the banner.
#include "scenes/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/PlusLifePanel.h"
#include "menus/BoosterCount.h"
#include "menus/ConnectingServer.h"
#include "menus/ShopPanel.h"
#include "scenes/AdPanels.h"
#include "scenes/ArenaPanels.h"
#include "scenes/HudWidgets.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/SaveSettings.h"
#include "scenes/UiBuilder.h"
#include "services/ProgressStore.h"
#include "services/SceneSound.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::TextAlignment;
using engine::Vec2;
using engine::Vec4;

// A round button with an arrow; `left` turns the arrow round.
engine::Button& ArrowButton(const std::string& name, RectTransform& parent, Vec2 anchor, Vec2 position, bool left) {
    // The circle is the button's body: the component sits on its object, and it serves as the
    // target graphic.
    Image& circle = AddImage(name, parent, anchor, {180, 180}, position, Sprite::Circle, {1, 1, 1, 0.9f});
    auto& button = circle.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &circle;
    Image& arrow = AddImage("Arrow", circle.rectTransform(), {0.5f, 0.5f}, {100, 100}, {0, 0}, Sprite::Arrow,
                            {0.15f, 0.18f, 0.25f, 1});
    // The arrow covers the middle of the circle, so it is taken out of hit testing and a press
    // there reaches the button beneath.
    arrow.raycastTarget = false;
    // One sprite serves both directions; a half turn about z keeps it flat in the canvas plane.
    if (left)
        arrow.transform().localRotation(engine::AngleAxis(180, {0, 0, 1}));
    return button;
}

// Builds the page for choosing a colour and stores its buttons and root in `shop`. Unlike the
// boosters page, it is left active, so it is the page the shop opens with.
void ColourPanel(RectTransform& canvas, ShopPanel& shop) {
    RectTransform& panel = FillElement("ShopPanel", canvas);
    Localize(AddText("Title", panel, {0.5f, 1}, {800, 120}, {0, -200}, "", 80), "Выбери цвет", "Choose a colour");
    shop.leftButton = &ArrowButton("LeftButton", panel, {0, 0.55f}, {40, 0}, true);
    shop.rightButton = &ArrowButton("RightButton", panel, {1, 0.55f}, {-40, 0}, false);
    // Starts at 520, which is 30 above the top of the Next button (320 + 170 = 490).
    shop.buttonAds = &LocalizedButton("ButtonAds", panel, {0.5f, 0}, {800, 150}, {0, 520}, kOrange, "Открыть за видео",
                                      "Unlock for a video", 58);
    shop.goBustersButton =
        &LocalizedButton("GoBustersButton", panel, {0.5f, 0}, {800, 170}, {0, 320}, kGreen, "Далее", "Next", 72);
    shop.shopPanel = &panel.gameObject();
}

// Builds the second page in the same way, storing its controls and root in `shop`. The hints and
// booster buttons are measured from the top of the box, Play and Back from its bottom, so a change
// of the box's height widens or narrows the gap between the two groups.
void BoostersPanel(RectTransform& canvas, ShopPanel& shop) {
    RectTransform& panel = FillElement("BustersPanel", canvas);
    // Raised by 250 to keep the bottom strip free; with its height of 1330 the box ends at 1580,
    // below the buttons in the top corners, which reach down to 1760 on a canvas 1920 high.
    Image& box = Panel("BustersBox", panel, {0.5f, 0}, {960, 1330}, {0, 250}, kOpaquePanelColour);
    RectTransform& area = box.rectTransform();
    Localize(AddText("Title", area, {0.5f, 1}, {880, 110}, {0, -30}, "", 76), "Бустеры", "Boosters");
    // How many level-up boosters the player owns, so a video watched for one shows at once.
    engine::Text& owned = AddText("BoosterCount", area, {0.5f, 1}, {860, 80}, {0, -135}, "", 48);
    owned.gameObject().AddComponent<BoosterCount>().text = &owned;
    Localize(AddText("BoostHint", area, {0.5f, 1}, {860, 110}, {0, -250}, "", 42, TextAlignment::MiddleCenter, kDim),
             "Поднимает уровень в матче одним нажатием", "Raises your level in the match with one press");
    // Each hint sits 10 units above its own button and 40 below the previous one, which shows what
    // belongs together: this button covers 370 to 520 from the top, and the next hint starts at
    // 560.
    shop.busterButton = &LocalizedButton("BusterButton", area, {0.5f, 1}, {860, 150}, {0, -370}, kOrange,
                                         "Бустер уровня за видео", "Level booster for a video", 54);
    Localize(AddText("RiseHint", area, {0.5f, 1}, {860, 110}, {0, -560}, "", 42, TextAlignment::MiddleCenter, kDim),
             "Следующий матч начнётся с 8 уровня", "The next match starts at level 8");
    shop.startWithLvl = &LocalizedButton("StartWithLvl", area, {0.5f, 1}, {860, 150}, {0, -680}, kBlue,
                                         "Начать с 8 уровня за видео", "Start at level 8 for a video", 54);
    // Covers 220 to 420 from the bottom of the box, or 910 to 1110 from its top, clear of the last
    // booster button, which ends at 830.
    shop.playButton =
        &LocalizedButton("PlayButton", area, {0.5f, 0}, {860, 200}, {0, 220}, kGreen, "Играть", "Play", 90);
    shop.bustersMenuButton =
        &LocalizedButton("BustersMenuButton", area, {0.5f, 0}, {500, 130}, {0, 50}, kGrey, "Назад", "Back", 56);
    shop.bustersPanel = &panel.gameObject();
    // Hidden until the player goes on from the colour page; the pointer to its root, stored above,
    // is what allows it to be shown.
    panel.gameObject().SetActive(false);
}

// The extra booster offer over the shop; its buttons are the offer's own.
GameObject& PlusOffer(RectTransform& canvas, engine::Button*& yes, engine::Button*& no) {
    // The holder fills the canvas and carries the dimming image, so hiding this one object hides
    // the whole offer. The two buttons go back to the caller through the reference parameters.
    RectTransform& holder = FillElement("PlusPanelQuest", canvas);
    holder.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.6f};
    Image& box = Panel("PlusBox", holder, {0.5f, 0.5f}, {900, 700}, {0, 100}, kOpaquePanelColour);
    RectTransform& area = box.rectTransform();
    Localize(AddText("Title", area, {0.5f, 1}, {840, 110}, {0, -40}, "", 68), "Ещё бустер?", "One more booster?");
    Localize(AddText("Body", area, {0.5f, 1}, {820, 220}, {0, -170}, "", 48), "Посмотри видео и получи бустер уровня",
             "Watch a video and get a level booster");
    // The buttons hang from opposite corners: 50 to 430 and 470 to 850 across the box's 900, which
    // leaves 40 between them.
    yes = &LocalizedButton("YesButton", area, {0, 0}, {380, 150}, {50, 50}, kGreen, "Да", "Yes", 64);
    no = &LocalizedButton("NoButton", area, {1, 0}, {380, 150}, {-50, 50}, kGrey, "Нет", "No", 64);
    holder.gameObject().SetActive(false);
    return holder.gameObject();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid from one scene to the next.
const std::vector<Vec4>& TornadoColors() {
    static const std::vector<Vec4> colours{
        {1, 0.5568f, 0, 1},        // orange, the colour every player starts with
        {0.25f, 0.6f, 1, 1},       // sky blue
        {0.9f, 0.15f, 0.2f, 1},    // crimson
        {0.15f, 0.8f, 0.4f, 1},    // emerald
        {0.62f, 0.32f, 0.95f, 1},  // violet
        {1, 0.85f, 0.1f, 1},       // gold
        {1, 0.4f, 0.72f, 1},       // pink
        {0.1f, 0.8f, 0.8f, 1},     // teal
        {0.93f, 0.95f, 1, 1},      // white
        {0.22f, 0.24f, 0.3f, 1},   // storm grey
    };
    return colours;
}

// Puts the shop together around one ShopPanel component. The component comes first, then the
// helpers fill in its pointers as they create the elements, so a control added to a page also
// needs its pointer stored here or in the helper.
void BuildShop(engine::Scene&) {
    // Made before anything else so that the progress store's object exists when the saved tornado
    // colour is read below.
    CreateSaveManager();
    engine::GameObject::Create("SceneSound").AddComponent<SceneSound>().music = GameSound::MusicMenu;
    GameObject& tornado = BuildMenuBackdrop(progress::TornadoColour());

    GameObject& canvasObject = GameObject::Create("Canvas");
    RectTransform& canvas = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    auto& shop = canvasObject.AddComponent<ShopPanel>();
    shop.tornadoColors = TornadoColors();
    // The preview has two particle systems to recolour: this one on the tornado's own object, the
    // other on a child found by name.
    shop.insideParticle = tornado.GetComponent<engine::ParticleSystem>();
    // Depends on the exact name the backdrop gives the child. If it is not found,
    // `outsideParticle` is simply left as it was.
    if (engine::Transform* borders = tornado.transform().Find("TornadoBorders 1"))
        shop.outsideParticle = borders->gameObject().GetComponent<engine::ParticleSystem>();

    ColourPanel(canvas, shop);
    BoostersPanel(canvas, shop);
    // This button and the booster offer's button are children of the canvas and not of a page, so
    // they stay when one page is swapped for the other.
    shop.menuButton = &LocalizedButton("MenuButton", canvas, {0, 1}, {210, 120}, {40, -40}, kGrey, "Меню", "Menu");
    shop.plusQuest =
        &LocalizedButton("PlusQuest", canvas, {1, 1}, {260, 120}, {-40, -40}, kOrange, "+ Бустер", "+ Booster", 46);
    // PlusOffer() fills in both pointers, so they may be read only after that call.
    engine::Button* yes = nullptr;
    engine::Button* no = nullptr;
    GameObject& offer = PlusOffer(canvas, yes, no);
    // The offer's logic sits on the root that PlusOffer() has already hidden, and `shop` receives
    // that same root in `plusPanelQuest`.
    auto& plus = offer.AddComponent<PlusLifePanel>();
    plus.yesButton = yes;
    plus.NoButton = no;
    shop.plusPanelQuest = &offer;
    CreateAdService();
    CreateAdFlow(canvas);
    shop.connecting = &ConnectingScreen(canvas);
}

}  // namespace scenes
