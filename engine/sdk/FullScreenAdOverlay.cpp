// The full-screen ad's screen and clock. Everything here runs on real time: the game's clock
// stands while the ad shows.
#include "engine/sdk/FullScreenAdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdUiParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <cmath>

namespace engine {
namespace {

// Shows a full-screen ad, runs its clock and reports how it ends. Open() builds the screen; after
// that Update() adds unscaled time to `played`, and the spinner, the reward, the progress bar and
// the close button all follow from that one number. A rewarded video calls onWatched once, after
// playSeconds, and can be closed at any time; an interstitial can be closed only after
// closeLockSeconds. The game pause taken in Awake() ends in Close(), or in OnDestroy() if the ad
// goes away without it.
constexpr int kOverlaySortingOrder = 30000;  // over everything, the banner included
constexpr float kSpinDegreesPerSecond = 120;
const Vec4 kBackdrop{0.02f, 0.02f, 0.04f, 0.97f};
const Vec4 kVideo{0.12f, 0.2f, 0.42f, 1};
const Vec4 kBadge{0.98f, 0.75f, 0.1f, 1};
const Vec4 kBar{0.98f, 0.75f, 0.1f, 1};

int WholeSecondsLeft(float seconds) {
    // Rounds up, so 0.2 seconds left still reads as 1 and 0 appears only when the time is over.
    return seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
}

}  // namespace

FullScreenAdOverlay& FullScreenAdOverlay::Open(const FullScreenAdContent& content, std::function<void()> onWatched,
                                               std::function<void()> onClosed) {
    Canvas& canvas = adui::RootCanvas(
        content.kind == FullScreenAdContent::Kind::RewardedVideo ? "RewardedVideoAd" : "InterstitialAd",
        kOverlaySortingOrder);
    auto& overlay = canvas.gameObject().AddComponent<FullScreenAdOverlay>();
    overlay.content = content;
    overlay.onWatched = std::move(onWatched);
    overlay.onClosed = std::move(onClosed);
    // Build() and ShowProgress() read `content`, so it must be stored first. ShowProgress() then
    // locks an interstitial's close button before the first Update().
    overlay.Build();
    overlay.ShowProgress();
    return overlay;
}

void FullScreenAdOverlay::Awake() {
    pause = std::make_unique<GamePause>();
}

void FullScreenAdOverlay::OnDestroy() {
    // Ends the pause when the object is destroyed without Close(); after Close() the pointer is
    // already empty and this does nothing.
    pause.reset();
}

void FullScreenAdOverlay::Build() {
    RectTransform& root = *GetComponent<RectTransform>();
    // The backdrop takes every pointer: nothing under the ad can be pressed.
    adui::Picture(adui::Fill("AdBackdrop", root), Sprite::Rectangle, kBackdrop);

    RectTransform& video = adui::Element("AdVideo", root, {0.5f, 0.56f}, {980, 980}, {0, 0});
    adui::Picture(video, Sprite::RoundedRectangle, kVideo).raycastTarget = false;
    RectTransform& ring = adui::Element("AdSpinner", video, {0.5f, 0.6f}, {360, 360}, {0, 0});
    adui::Picture(ring, Sprite::Ring, {1, 1, 1, 0.85f}).raycastTarget = false;
    spinner = &ring;
    adui::Words(adui::Element("AdHouseAd", video, {0.5f, 0.22f}, {900, 220}, {0, 0}), content.houseAd, 60);

    RectTransform& badge = adui::Element("AdBadge", root, {0, 1}, {190, 80}, {135, -70});
    adui::Picture(badge, Sprite::RoundedRectangle, kBadge).raycastTarget = false;
    adui::Words(adui::Fill("Label", badge), adui::Pick("Реклама", "Ad"), 40, {0.1f, 0.1f, 0.1f, 1});

    RectTransform& close = adui::Element("AdCloseButton", root, {1, 1}, {140, 140}, {-100, -100});
    Image& closeImage = adui::Picture(close, Sprite::Circle, {0.3f, 0.32f, 0.36f, 1});
    adui::Words(adui::Fill("Label", close), "×", 100);
    Button& button = close.gameObject().AddComponent<Button>();
    button.targetGraphic = &closeImage;
    button.onClick.AddListener([this] { Close(); });
    closeButton = &button;

    countdown = &adui::Words(adui::Element("AdCountdown", root, {0.5f, 0.2f}, {1000, 110}, {0, 0}), "", 56);
    RectTransform& track = adui::Element("AdProgressBack", root, {0.5f, 0.14f}, {900, 28}, {0, 0});
    adui::Picture(track, Sprite::RoundedRectangle, {1, 1, 1, 0.2f}).raycastTarget = false;
    Image& bar = adui::Picture(adui::Fill("AdProgress", track), Sprite::RoundedRectangle, kBar);
    bar.raycastTarget = false;
    bar.fillMethod = FillMode::Horizontal;
    progress = &bar;
}

bool FullScreenAdOverlay::closable() const {
    // A rewarded video may be left early, at the price of the reward: Close() stops the clock
    // before playSeconds is reached.
    return content.kind == FullScreenAdContent::Kind::RewardedVideo || played >= content.closeLockSeconds;
}

void FullScreenAdOverlay::Update() {
    // A closed ad counts no more time, so a video left early cannot pay afterwards.
    if (closed)
        return;
    played += Time::unscaledDeltaTime();
    // The angle comes from the total time, not from a step per frame, so the speed does not depend
    // on the frame rate: 120 degrees a second is a full turn every 3 seconds.
    if (spinner)
        spinner->transform().rotation(AngleAxis(-kSpinDegreesPerSecond * played, kForward));
    if (content.kind == FullScreenAdContent::Kind::RewardedVideo && !paid && played >= content.playSeconds) {
        // Set before the callback runs, so the reward is paid once however many frames follow.
        paid = true;
        if (onWatched)
            onWatched();
    }
    ShowProgress();
}

void FullScreenAdOverlay::ShowProgress() {
    const bool video = content.kind == FullScreenAdContent::Kind::RewardedVideo;
    const float length = video ? content.playSeconds : content.closeLockSeconds;
    // A length of 0 shows a full bar instead of dividing by zero. With a length of 5, 2 seconds
    // played give 0.4.
    if (progress)
        progress->fillAmount(length > 0 ? played / length : 1);
    if (closeButton)
        closeButton->interactable(closable());
    if (!countdown)
        return;
    // With a length of 5 and 2.3 seconds played, 2.7 remain and the text says 3.
    const int left = WholeSecondsLeft(length - played);
    if (video)
        countdown->text(paid ? adui::Pick("Награда получена! Закрой рекламу", "Reward earned! Close the ad")
                             : fmt::format(fmt::runtime(adui::Pick("Награда через {} с", "Reward in {} s")), left));
    else
        countdown->text(
            closable()
                ? adui::Pick("Рекламу можно закрыть", "You can close the ad")
                : fmt::format(fmt::runtime(adui::Pick("Закрыть можно через {} с", "You can close it in {} s")), left));
}

void FullScreenAdOverlay::Close() {
    // Tests the lock again rather than relying on the button's state, and ignores a second call,
    // so onClosed runs at most once.
    if (closed || !closable())
        return;
    // Set before onClosed, so a callback that leads back into Close() returns at once. The pause
    // is also released first, and the object is destroyed last because the callback is one of its
    // members.
    closed = true;
    pause.reset();  // the game goes on from the next frame
    if (onClosed)
        onClosed();
    engine::Destroy(gameObject());
}

}  // namespace engine
