// The UI demo scene and its two helper components (the draggable knob and the demo's own
// bookkeeping, which only this scene uses).
#include "scenes/UiDemo.h"
#include "scenes/PropMeshes.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scenes/TornadoLook.h"
#include "scenes/UiBuilder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
using engine::Vec3;
using engine::Vec4;

// Builds a street scene with a canvas over it and, through a controller component on that canvas,
// reacts to the player and keeps a JSON report. BuildUiDemo resets the render settings, lays out
// the world, then the interface, which hands references to its widgets to the controller. Button
// and field events, key presses and drag distance change counters or mark the report stale, and
// the controller's Update rewrites it. The widget references have to be assigned before the
// controller's Start runs, because Start subscribes only to those already set.
const Vec4 kPanel{0.09f, 0.11f, 0.16f, 0.82f};
const Vec4 kAccent{1, 0.55f, 0.15f, 1};
const Vec4 kBlue{0.25f, 0.55f, 0.95f, 1};

// A knob that follows the pointer while dragged and adds up how far it went.
class DragKnob : public engine::Component, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    float distance = 0;  // window pixels travelled under the pointer

    // Remembers where on the knob the pointer landed, so that the knob does not jump to centre
    // itself under the pointer. A knob at (100, 100) pressed at (110, 95) stores (-10, 5), and
    // dragging to (210, 195) then puts it at (200, 200).
    void OnPointerDown(const engine::PointerEventData& data) override {
        grabOffset = Vec2(transform().position()) - data.position;
    }
    void OnDrag(const engine::PointerEventData& data) override {
        transform().position({data.position + grabOffset, 0});
        // Adds up path length, not displacement: dragging 50 pixels out and 50 back adds 100.
        distance += glm::length(data.delta);
    }

private:
    Vec2 grabOffset{0};
};

// Counts what the player does, animates the countdown circle and writes the report.
class UiDemoController : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<Text> clickLabel;
    engine::Ref<Image> countdown;
    engine::Ref<Text> countdownLabel;
    engine::Ref<engine::InputField> field;
    engine::Ref<Text> echo;
    engine::Ref<DragKnob> knob;
    engine::Ref<engine::Animator> panel;
    engine::Ref<engine::Button> panelButton;

protected:
    // Reads both paths once, so later changes to the environment have no effect. Each widget is
    // optional, and one that is not set simply gets no listener.
    void Start() override {
        reportPath = Env("WHIRLWIND_UI_DEMO_REPORT");
        screenshotPath = Env("WHIRLWIND_UI_DEMO_SCREENSHOT");
        if (button)
            button->onClick.AddListener([this] { OnClick(); });
        if (field)
            field->onEndEdit.AddListener([this](const std::string& text) {
                ++endEdits;
                if (echo)
                    echo->text("» " + text);
                dirty = true;
            });
        if (panelButton)
            panelButton->onClick.AddListener([this] { TogglePanel(); });
        // Forces a first report at the next Update, before the player has done anything.
        dirty = true;
    }

    // Redraws the countdown, polls the keys and decides whether the report has to be written in
    // this frame.
    void Update() override {
        if (countdown) {
            const float cycle = 6;
            // Unscaled time keeps the circle running whatever the game's time scale. At 7.5
            // seconds the remainder is 1.5, so 4.5 seconds are left: the ring is filled to 0.75
            // and the label reads 5.
            const float left = cycle - std::fmod(engine::Time::unscaledTime(), cycle);
            countdown->fillAmount(left / cycle);
            if (countdownLabel)
                countdownLabel->text(std::to_string(static_cast<int>(left) + 1));
        }
        if (engine::Input::GetKeyDown(engine::Key::Space)) {
            ++spaceDowns;
            dirty = true;
        }
        if (engine::Input::GetKeyDown(engine::Key::F12))
            StartRoutine(Capture());
        // The knob does not announce its movement, so its total is compared with the one in the
        // last report. The field's text is handled the same way below.
        if (knob && knob->distance != reportedDistance)
            dirty = true;
        if (field && field->text() != reportedText)
            dirty = true;
        // The write on every 30th frame refreshes values that never set the flag themselves, such
        // as the frame count, field focus, language and screen size. It also retries a write that
        // failed earlier.
        if (dirty || engine::Time::frameCount() % 30 == 0)
            WriteReport();
    }

private:
    static std::string Env(const char* name) {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null. Unset and empty therefore look the same to the callers: the feature is off.
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    void OnClick() {
        ++clicks;
        if (clickLabel)
            clickLabel->text("Нажатий: " + std::to_string(clicks) + "   Clicks: " + std::to_string(clicks));
        dirty = true;
    }

    // Switches on the clip as well as on the active flag: a panel that is still active but playing
    // "Hide" counts as closed, so a click during that clip opens it again.
    void TogglePanel() {
        if (!panel)
            return;
        if (panel->gameObject().activeSelf() && panel->currentClip() != "Hide") {
            panel->SetTrigger("Hide");
        } else {
            // The wide, flat starting scale is set before activation, so the panel does not appear
            // at its previous scale first.
            panel->transform().localScale({1.6f, 0.5f, 1});
            panel->gameObject().SetActive(true);
            panel->SetTrigger("Show");
        }
        dirty = true;
    }

    // Waits for the end of the frame so that the picture includes everything drawn in it. The
    // counter rises only when SaveScreenshot reports success, and the report is written at once
    // instead of at the next Update. Every capture uses the same path.
    engine::Routine Capture() {
        co_await engine::EndOfFrame{};  // drawn, not yet presented
        if (screenshotPath.empty()) {
            engine::Log::Error("UiDemo: set WHIRLWIND_UI_DEMO_SCREENSHOT to write screenshots");
            co_return;
        }
        if (engine::RenderSystem::Get().SaveScreenshot(screenshotPath))
            ++screenshots;
        dirty = true;
        WriteReport();
    }

    // Centre of a rectangle in window coordinates as tools see them (origin top-left).
    static nlohmann::json Target(const RectTransform& rect) {
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
        // pivot is elsewhere. UI y grows upwards and the reported y downwards, hence the
        // subtraction: on a screen 1920 high, a centre at y 300 is reported as 1620. The braces
        // produce a JSON array [x, y].
        const auto corners = rect.WorldCorners();
        const Vec2 centre = (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
        const Vec2 screen = engine::UiSystem::ScreenSize();
        return {static_cast<int>(centre.x), static_cast<int>(screen.y - centre.y)};
    }

    // Collects the current state and replaces the report file. The flag is cleared first, so a
    // failed write is not repeated on every frame but waits for the next change or the next 30th
    // frame.
    void WriteReport() {
        dirty = false;
        if (reportPath.empty())
            return;
        nlohmann::json report;
        report["frames"] = engine::Time::frameCount();
        report["clicks"] = clicks;
        report["spaceDowns"] = spaceDowns;
        report["endEdits"] = endEdits;
        report["screenshots"] = screenshots;
        report["fieldText"] = field ? field->text() : "";
        report["fieldFocused"] = field && field->isFocused();
        report["dragDistance"] = knob ? knob->distance : 0.f;
        report["panelActive"] = panel && panel->gameObject().activeSelf();
        const engine::SystemLanguage language = engine::SystemLanguages::Current();
        report["language"] = language == engine::SystemLanguage::Russian   ? "ru"
                             : language == engine::SystemLanguage::English ? "en"
                                                                           : "other";
        const Vec2 screen = engine::UiSystem::ScreenSize();
        report["screen"] = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
        // Widgets that are not set are left out. With none at all, "targets" is written as JSON
        // null, not as an empty object.
        nlohmann::json targets;
        if (button)
            targets["button"] = Target(*button->GetComponent<RectTransform>());
        if (field)
            targets["field"] = Target(*field->GetComponent<RectTransform>());
        if (knob)
            targets["knob"] = Target(*knob->GetComponent<RectTransform>());
        if (panelButton)
            targets["panelButton"] = Target(*panelButton->GetComponent<RectTransform>());
        report["targets"] = targets;
        // These copies are what Update compares against. Without them, one drag or one typed
        // letter would cause a write on every later frame.
        reportedDistance = knob ? knob->distance : 0.f;
        reportedText = field ? field->text() : "";
        // Whole files only: the test may read at any moment.
        const std::string temporary = reportPath + ".tmp";
        {
            // The inner block closes the stream before the rename, so the buffered text has been
            // handed over and the file is no longer open when it is moved.
            std::ofstream out(temporary, std::ios::trunc);
            out << report.dump(2) << '\n';
            if (!out) {
                engine::Log::Error("UiDemo: cannot write {}", temporary);
                return;
            }
        }
        std::error_code error;
        // The overload with an error code reports failure through `error` instead of throwing out
        // of Update.
        std::filesystem::rename(temporary, reportPath, error);
        if (error)
            engine::Log::Error("UiDemo: cannot write {}: {}", reportPath, error.message());
    }

    std::string reportPath;
    std::string screenshotPath;
    int clicks = 0;
    int spaceDowns = 0;
    int endEdits = 0;
    int screenshots = 0;
    // Knob distance and field text as of the last report, used to detect changes.
    float reportedDistance = 0;
    std::string reportedText;
    // Set by whatever changes a reported value and cleared by WriteReport, so several changes in
    // one frame share a single write.
    bool dirty = false;
};

// Creates one coloured prop, turned by `yaw` about the up axis. The object is returned so that the
// caller can adjust it further, as the ground and road do to switch off their shadows.
GameObject& Place(const char* name, PropMesh kind, Vec3 position, float yaw, Vec4 color, Vec3 scale = Vec3(1)) {
    GameObject& object = GameObject::Create(name);
    object.transform().position(position);
    object.transform().rotation(engine::AngleAxis(yaw, engine::kUp));
    object.transform().localScale(scale);
    object.AddComponent<engine::MeshRenderer>(PropMeshes::Get(kind), color);
    return object;
}

void World() {
    Place("Ground", PropMesh::Plane, {0, 0, 0}, 0, {0.46f, 0.62f, 0.36f, 1}, {200, 1, 200})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
    // Raised by 0.01 above the ground plane, because two surfaces at the same height would flicker
    // through each other.
    Place("Road", PropMesh::Plane, {0, 0.01f, 20}, 0, {0.3f, 0.31f, 0.34f, 1}, {8, 1, 120})
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
    const Vec4 walls[] = {{1, 0.95f, 0.85f, 1}, {0.95f, 0.8f, 0.7f, 1}, {0.85f, 0.9f, 1, 1}};
    // Two rows face each other across the road, 11 units between neighbours: houses on the left at
    // z 4 to 59, houses and towers alternating on the right at z 6 to 61. The right row's colour
    // index is one ahead, so opposite buildings always differ: for i = 2 the left takes walls[2]
    // and the right walls[0].
    for (int i = 0; i < 6; ++i) {
        Place("House", PropMesh::House, {-11, 0, 4.f + i * 11}, 90, walls[i % 3]);
        Place(i % 2 ? "Tower" : "House", i % 2 ? PropMesh::Tower : PropMesh::House, {11, 0, 6.f + i * 11}, -90,
              walls[(i + 1) % 3]);
    }
    Place("Car", PropMesh::Car, {-2, 0, 4}, 0, {0.85f, 0.15f, 0.12f, 1});
    Place("Car", PropMesh::Car, {2.5f, 0, 13}, 180, {0.15f, 0.35f, 0.85f, 1});
    Place("Tree", PropMesh::Tree, {-6, 0, 2}, 30, Vec4(1));
    Place("Tree", PropMesh::Tree, {6, 0, 9}, 70, Vec4(1));

    GameObject& tornado = GameObject::Create("Tornado");
    tornado.transform().position({0, 0, 24});
    tornado.transform().localScale(engine::Vec3(1.5f));
    scenes::TornadoLook::Build(tornado, scenes::TornadoStripes::Dark);
    GameObject& label = GameObject::Create("Name");
    // Shares the tornado's x and z, so the name floats above it. Moving one means moving the
    // other.
    label.transform().position({0, 10, 24});
    label.AddComponent<engine::TextMesh>("Вихрь · Whirlwind", kWhite, 1.0f);

    GameObject& camera = GameObject::Create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().position({0, 5, -12});
    camera.transform().LookAt({0, 1, 12});
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.fieldOfView = 60;
    lens.farClipPlane = 200;
    lens.backgroundColor = {0.68f, 0.8f, 0.92f, 1};
}

// Returns string literals, so the pointer stays valid for the whole run. The scene asks once while
// it is being built, so the label does not follow a later language change, whereas the report
// queries the language each time.
const char* LanguageLine() {
    switch (engine::SystemLanguages::Current()) {
        case engine::SystemLanguage::Russian:
            return "Язык системы: русский";
        case engine::SystemLanguage::English:
            return "System language: English";
        default:
            return "System language: other · Язык: другой";
    }
}

// Creates the widgets parent first, since each child needs its parent's rectangle, and connects
// them to the controller at the end.
void Interface() {
    GameObject& canvasObject = GameObject::Create("Canvas");
    RectTransform& canvas = canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    auto& controller = canvasObject.AddComponent<UiDemoController>();

    // Title over the sky, Russian and English.
    Image& titleShadow =
        AddImage("TitleShadow", canvas, {0.5f, 1}, {1000, 250}, {0, -30}, Sprite::SoftShadow, {0, 0, 0, 0.45f});
    Label(titleShadow.rectTransform(), "Смерч над городом!\nA whirlwind over the city!", 62);
    AddText("Language", canvas, {0.5f, 1}, {1000, 70}, {0, -290}, LanguageLine(), 40);

    // The control panel along the bottom.
    Image& panel = AddImage("Panel", canvas, {0.5f, 0}, {1040, 800}, {0, 20}, Sprite::RoundedRectangle, kPanel);
    RectTransform& area = panel.rectTransform();

    Image& buttonImage = AddImage("Button", area, {0, 1}, {460, 150}, {40, -40}, Sprite::RoundedRectangle, kAccent);
    auto& button = buttonImage.gameObject().AddComponent<engine::Button>();
    Label(buttonImage.rectTransform(), "Нажми · Press", 56);
    Text& clicks =
        AddText("Clicks", area, {0, 1}, {460, 70}, {40, -200}, "Нажатий: 0   Clicks: 0", 38, TextAlignment::MiddleLeft);

    // Two rings of equal size and place: this faint one stays whole as the track, and the blue one
    // above it shrinks as its fill amount falls.
    AddImage("CountdownRing", area, {1, 1}, {260, 260}, {-60, -30}, Sprite::Ring, {1, 1, 1, 0.25f});
    Image& countdown = AddImage("Countdown", area, {1, 1}, {260, 260}, {-60, -30}, Sprite::Ring, kBlue);
    countdown.fillMethod = engine::FillMode::Radial360;
    // The text is a placeholder until the controller's first Update overwrites it.
    Text& seconds = Label(countdown.rectTransform(), "6", 90);

    Image& fieldBox = AddImage("Field", area, {0.5f, 1}, {960, 130}, {0, -290}, Sprite::RoundedRectangle, kWhite);
    auto& field = fieldBox.gameObject().AddComponent<engine::InputField>();
    field.characterLimit = 24;
    GameObject& fieldTextObject = GameObject::Create("Text", &fieldBox.transform());
    RectTransform& fieldTextRect = fieldTextObject.AddComponent<RectTransform>();
    fieldTextRect.Stretch();
    // On a stretched rectangle the size is relative to the parent, so -60 makes the text 900 wide
    // inside the 960 box. The hint below gets the same inset so that it lines up with the typed
    // text.
    fieldTextRect.sizeDelta = {-60, 0};
    Text& fieldText = fieldTextObject.AddComponent<Text>();
    fieldText.fontSize = 54;
    fieldText.color = {0.1f, 0.1f, 0.12f, 1};
    fieldText.alignment = TextAlignment::MiddleLeft;
    fieldText.wrap = false;
    Text& hint = Label(fieldBox.rectTransform(), "Имя игрока · Player name", 50, {0.45f, 0.45f, 0.5f, 1},
                       TextAlignment::MiddleLeft);
    hint.rectTransform().sizeDelta = {-60, 0};
    field.textComponent = &fieldText;
    field.placeholder = &hint;
    Text& echo = AddText("Echo", area, {0.5f, 1}, {960, 60}, {0, -430}, "", 38, TextAlignment::MiddleLeft);

    Image& knobImage = AddImage("Knob", area, {0, 0}, {170, 170}, {60, 60}, Sprite::Circle, kBlue);
    auto& knob = knobImage.gameObject().AddComponent<DragKnob>();
    // The arrow covers the middle of the knob. It is taken out of pointer hits so that a press
    // there lands on the knob itself.
    AddImage("Arrow", knobImage.rectTransform(), {0.5f, 0.5f}, {90, 90}, {0, 0}, Sprite::Arrow, kWhite).raycastTarget =
        false;
    AddText("KnobHint", area, {0, 0}, {420, 90}, {260, 100}, "Перетащи меня\nDrag me", 40, TextAlignment::MiddleLeft);

    Image& toggleImage =
        AddImage("PanelButton", area, {1, 0}, {300, 120}, {-40, 60}, Sprite::RoundedRectangle, {0.3f, 0.75f, 0.4f, 1});
    toggleImage.rectTransform().pivot = {1, 0};
    auto& toggle = toggleImage.gameObject().AddComponent<engine::Button>();
    Label(toggleImage.rectTransform(), "Окно · Panel", 44);

    // A panel that the green button shows and hides through its animator.
    Image& popup = AddImage("Popup", canvas, {0.5f, 0.5f}, {700, 300}, {0, 160}, Sprite::RoundedRectangle,
                            {0.98f, 0.96f, 0.9f, 0.95f});
    // The popup is only for show, so pointer presses pass through it to whatever lies beneath.
    popup.raycastTarget = false;
    Label(popup.rectTransform(), "Привет! Hello!", 70, {0.15f, 0.15f, 0.2f, 1});
    auto& animator = popup.gameObject().AddComponent<engine::Animator>();
    // Starts hidden, so the first click on the toggle button takes the "Show" branch of
    // TogglePanel.
    popup.gameObject().SetActive(false);

    // The controller was added to the canvas before these widgets existed, so its references are
    // filled in only now.
    controller.button = &button;
    controller.clickLabel = &clicks;
    controller.countdown = &countdown;
    controller.countdownLabel = &seconds;
    controller.field = &field;
    controller.echo = &echo;
    controller.knob = &knob;
    controller.panel = &animator;
    controller.panelButton = &toggle;
}

}  // namespace

// Assigning default settings first drops anything an earlier scene changed; only the fog then
// differs. The farthest building, at z 61, is about 74 units from the camera, inside the fog range
// of 25 to 110.
void BuildUiDemo(engine::Scene&) {
    engine::RenderSettings& look = engine::RenderSystem::Get().settings;
    look = engine::RenderSettings{};
    look.fogStart = 25;
    look.fogEnd = 110;
    World();
    Interface();
}

}  // namespace scenes
