// A full-screen ad of the simulated network, drawn over everything (the banner included) and
// catching every pointer. The game is paused for as long as it shows. A rewarded video plays
// for its length on real time with a visible countdown and a progress bar; its close button
// works from the first second, and only a video watched to the end pays. An interstitial can be
// closed once its lock time has passed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GamePause.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Button;
class Image;
class RectTransform;
class Text;

struct FullScreenAdContent {
    enum class Kind { RewardedVideo, Interstitial };
    Kind kind = Kind::RewardedVideo;
    float playSeconds = 10;      // rewarded video: real seconds until it pays, > 0
    float closeLockSeconds = 2;  // interstitial: real seconds before it can be closed
    std::string houseAd;         // what the ad shows
};

class FullScreenAdOverlay : public Component {
public:
    // Opens at once; `onWatched` runs (main thread) when a video has played to its end,
    // `onClosed` when the player closes the ad. Either may be empty.
    static FullScreenAdOverlay& Open(const FullScreenAdContent& content, std::function<void()> onWatched,
                                     std::function<void()> onClosed);

    // The close button's handler; does nothing while an interstitial is still locked.
    void Close();

    float elapsed() const { return played; }
    bool watched() const { return paid; }
    bool closable() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowProgress();

    FullScreenAdContent content;
    std::function<void()> onWatched;
    std::function<void()> onClosed;
    std::unique_ptr<GamePause> pause;
    float played = 0;  // real seconds since it opened
    bool paid = false;
    bool closed = false;

    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<Button> closeButton;
    Ref<RectTransform> spinner;
};

}  // namespace engine
