// The main menu in reference canvas units (1080×1920, y up), for a phone held upright: the
// profile along the top, the tornado in the middle, Play and the links where the thumbs are,
// and the bottom strip left free for the banner.
#include "scenes/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/GameLinks.h"
#include "menus/MenuManager.h"
#include "menus/PrivacyPolicyOnStart.h"
#include "menus/SocialLink.h"
#include "menus/StartMenu.h"
#include "scenes/AdPanels.h"
#include "scenes/HudWidgets.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/SaveSettings.h"
#include "scenes/SettingsPanel.h"
#include "scenes/UiBuilder.h"
#include "services/ProgressStore.h"
#include "services/SceneSound.h"

namespace scenes {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::TextAlignment;
using engine::Vec4;

// Fits the name tag over the tornado; the field and the tables' rows draw a name of wide
// letters smaller (`Text::fitWidth`).
constexpr int kNameLimit = 16;
const Vec4 kFieldText{0.1f, 0.1f, 0.12f, 1};

// Caption and white box are children of the canvas, made after the panel so that they draw over
// it. Text and hint are children of the box and move with it. The returned field has no listener
// yet; BuildMenu adds one once the MenuManager exists.
engine::InputField& NameField(RectTransform& canvas) {
    Panel("NameBox", canvas, {0.5f, 1}, {900, 290}, {0, -360});
    Localize(AddText("NameCaption", canvas, {0.5f, 1}, {820, 70}, {0, -380}, "", 46, TextAlignment::MiddleLeft, kDim),
             "Твоё имя", "Your name");
    Image& box =
        AddImage("PlayerNameField", canvas, {0.5f, 1}, {820, 130}, {0, -470}, Sprite::RoundedRectangle, {1, 1, 1, 1});
    auto& field = box.gameObject().AddComponent<engine::InputField>();
    field.characterLimit = kNameLimit;
    Text& text = AddText("Text", box.rectTransform(), {0.5f, 0.5f}, {760, 130}, {0, 0}, "", 58,
                         TextAlignment::MiddleLeft, kFieldText);
    // A name stays on one line and is shrunk to fit instead: sixteen letters have 760 / 16 = 47.5
    // units each, which wide ones at size 58 can exceed.
    text.wrap = false;
    text.fitWidth = true;
    Text& hint = Localize(AddText("Placeholder", box.rectTransform(), {0.5f, 0.5f}, {760, 130}, {0, 0}, "", 52,
                                  TextAlignment::MiddleLeft, {0.45f, 0.45f, 0.5f, 1}),
                          "Введи имя", "Type your name");
    // The field keeps plain pointers to both texts, so they have to live as long as it does; being
    // children of its own box, they are part of the same object tree.
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

// Fills the MenuManager's pointers to the count text, the bar and the level text, so the component
// has to exist before this runs. The caption and the count are anchored to opposite top corners of
// the box, the bar to its bottom.
void Profile(RectTransform& canvas, MenuManager& menu) {
    Image& box = Panel("GamesBox", canvas, {0.5f, 1}, {900, 230}, {0, -680});
    RectTransform& area = box.rectTransform();
    Localize(AddText("GamesCaption", area, {0, 1}, {600, 70}, {40, -20}, "", 46, TextAlignment::MiddleLeft, kDim),
             "Сыграно игр", "Games played");
    menu.barText = &AddText("BarText", area, {1, 1}, {260, 70}, {-40, -20}, "", 50, TextAlignment::MiddleRight);
    // The faint track has the same anchor, size and offset as the bar and is made first, so the
    // unfilled part of the bar shows it. Change the geometry of both together.
    Image& track = AddImage("BarBack", area, {0.5f, 0}, {820, 60}, {0, 40}, Sprite::RoundedRectangle, {1, 1, 1, 0.18f});
    track.raycastTarget = false;
    Image& bar = AddImage("Bar", area, {0.5f, 0}, {820, 60}, {0, 40}, Sprite::RoundedRectangle, kGreen);
    bar.fillMethod = engine::FillMode::Horizontal;
    // Starts empty, so that no full green bar shows before a value is set through menu.bar. With
    // horizontal filling, 0.5 would show 410 of the 820 units.
    bar.fillAmount(0);
    bar.raycastTarget = false;
    menu.bar = &bar;

    // The player level on a round badge at the top right.
    Image& badge = AddImage("LevelBadge", canvas, {1, 1}, {170, 170}, {-40, -40}, Sprite::Circle, kOrange);
    badge.raycastTarget = false;
    menu.playerLvlText = &AddText("PlayerLvlText", badge.rectTransform(), {0.5f, 0.5f}, {170, 100}, {0, -10}, "1", 72);
    // The caption stands on the sky, where light letters vanish: a dark plate under it, as the
    // menu's other texts have.
    Panel("LevelCaptionPlate", canvas, {1, 1}, {200, 50}, {-25, -215});
    // Same anchor, size and offset as the plate, and made after it to draw on top. The offset of
    // -25 centres both under the badge: 25 + 200 / 2 and 40 + 170 / 2 both lie 125 units from the
    // right edge.
    Localize(AddText("LevelCaption", canvas, {1, 1}, {200, 50}, {-25, -215}, "", 36, TextAlignment::MiddleCenter, kDim),
             "Уровень", "Level");
}

// The title is 660 wide and centred on a 1080 canvas, so it runs from 210 to 870, where the level
// badge begins. Without wrapping it stays on one line.
void Title(RectTransform& canvas) {
    Text& title = Localize(AddText("Title", canvas, {0.5f, 1}, {660, 150}, {0, -200}, "", 104), "ВИХРЬ", "WHIRLWIND");
    title.wrap = false;
}

// Puts the StartMenu on the canvas and gives it the name field, three buttons and two links. Its
// settings panel fields stay unset here, because that panel is made later; BuildMenu fills them
// from the returned reference.
StartMenu& Buttons(RectTransform& canvas, engine::InputField& nameField) {
    auto& start = canvas.gameObject().AddComponent<StartMenu>();
    start.playerNameField = &nameField;
    start.startButton =
        &LocalizedButton("StartButton", canvas, {0.5f, 0}, {760, 210}, {0, 530}, kGreen, "Играть", "Play", 96);
    // Counted from the bottom edge, this button takes 380 to 500 and Play starts at 530, which
    // leaves a gap of 30.
    start.moreGamesButton = &LocalizedButton("MoreGamesButton", canvas, {0.5f, 0}, {760, 120}, {0, 380}, kBlue,
                                             "Другие игры", "More games", 54);
    start.settingsButton =
        &LocalizedButton("SettingsButton", canvas, {0, 1}, {300, 120}, {40, -40}, kGrey, "Настройки", "Settings", 44);
    start.privacyPolicy = game_links::kPrivacyPolicy;
    start.moreGames = game_links::kMoreGames;
    return start;
}

// The two buttons make a row as wide as Play: each is 370 wide and centred 195 from the middle, so
// they span -380 to -10 and 10 to 380. Their lower edge at 235 keeps the strip below free.
void Social(RectTransform& canvas) {
    auto& links = canvas.gameObject().AddComponent<SocialLink>();
    links.buttonFacebook = &LocalizedButton("SocialFirstButton", canvas, {0.5f, 0}, {370, 110}, {-195, 235}, kGrey,
                                            "Сообщество", "Community", 46);
    links.buttonTwitter =
        &LocalizedButton("SocialSecondButton", canvas, {0.5f, 0}, {370, 110}, {195, 235}, kGrey, "Новости", "News", 46);
}

// Over everything, taking every press, until the player accepts.
void Consent(RectTransform& canvas) {
    // The holder fills the canvas, and its dark image is what catches the presses. The box comes
    // from Panel, which ignores pointers, so a press beside the two buttons falls through to the
    // holder and stops there.
    RectTransform& holder = FillElement("PrivacyPolicyOnStart", canvas);
    holder.gameObject().AddComponent<Image>().color = {0, 0, 0, 0.7f};
    Image& panel = Panel("ConsentBox", holder, {0.5f, 0.5f}, {940, 1000}, {0, 100}, kOpaquePanelColour);
    RectTransform& box = panel.rectTransform();
    Localize(AddText("Title", box, {0.5f, 1}, {880, 110}, {0, -40}, "", 68), "Конфиденциальность", "Privacy");
    Localize(AddText("Body", box, {0.5f, 1}, {840, 420}, {0, -170}, "", 46, TextAlignment::UpperLeft),
             "Мы храним твой прогресс на этом устройстве и показываем рекламу, чтобы игра оставалась бесплатной. "
             "Прочитай нашу политику конфиденциальности и прими её, чтобы играть.",
             "We keep your progress on this device and show ads to keep the game free. Please read our privacy "
             "policy and accept it to play.");
    auto& consent = holder.gameObject().AddComponent<PrivacyPolicyOnStart>();
    // The component is given the holder it sits on, so the dark layer, the box and both buttons
    // are handled as one object.
    consent.privacyObject = &holder.gameObject();
    consent.linkPrivacyPolicy = game_links::kPrivacyPolicy;
    consent.buttonPrivacyPolicy = &LocalizedButton("ConsentPolicyButton", box, {0.5f, 0}, {840, 130}, {0, 230}, kBlue,
                                                   "Политика конфиденциальности", "Privacy policy", 46);
    consent.buttonAccept =
        &LocalizedButton("AcceptButton", box, {0.5f, 0}, {840, 150}, {0, 50}, kGreen, "Принять", "Accept", 64);
}

}  // namespace

// Builds the menu from back to front, with each step making what the next ones point to: services,
// 3D view, canvas, then widgets. Siblings draw in the order made, so moving a call changes both
// what covers what and which pointers are ready.
void BuildMenu(engine::Scene&) {
    CreateSaveManager();
    GameObject::Create("SceneSound").AddComponent<SceneSound>().music = GameSound::MusicMenu;
    CreateAdService();
    // The player's own colour, as the arena will paint the tornado.
    BuildMenuBackdrop(progress::TornadoColour());

    GameObject& canvasObject = GameObject::Create("Canvas");
    RectTransform& canvas = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();

    Title(canvas);
    engine::InputField& nameField = NameField(canvas);
    // Added before Profile, which writes its widgets straight into this component.
    auto& menu = canvasObject.AddComponent<MenuManager>();
    Profile(canvas, menu);
    StartMenu& start = Buttons(canvas, nameField);
    menu.startMenu = &start;
    // The listener holds Refs and tests both, so an edit that ends when either component is gone
    // changes nothing. The string it receives is ignored, since ChangeName is given the field
    // itself.
    nameField.onEndEdit.AddSceneListener([manager = engine::Ref<MenuManager>(&menu),
                                          field = engine::Ref<engine::InputField>(&nameField)](const std::string&) {
        if (manager && field)
            manager->ChangeName(*field);
    });
    Social(canvas);
    // Drawn in the order made: the settings panel over the menu, the consent over everything.
    SettingsPanel settings = BuildSettingsPanel(canvas);
    // Despite the field's name this is the whole settings panel. The next two lines pass its close
    // button and the policy button, completing the StartMenu made in Buttons.
    start.privacyPolicyPanel = settings.panel;
    start.closePrivacyPolicy = settings.close;
    start.privacyPolicyButton = settings.privacyPolicy;
    AddSoundAndLanguageRows(settings);
    // Stays the last call: a widget added to the canvas after it would draw over the consent and
    // could take presses meant for it.
    Consent(canvas);
}

}  // namespace scenes
