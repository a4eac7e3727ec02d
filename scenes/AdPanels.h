// The ad service and the ad flow's panels, for every scene that offers rewarded videos: the
// question (for offers that ask first), the loading panel with its Close button, and the
// finish panel shown when a video has paid. Texts in Russian and English.
#pragma once

class AdsManager;

namespace engine {
class RectTransform;
}

namespace scenes {

// The run's ad service (the first one kept, later copies remove themselves) and the analytics
// start-up.
void CreateAdService();
// The ad flow with its panels on `canvas`, hidden until a request shows them.
AdsManager& CreateAdFlow(engine::RectTransform& canvas);

}  // namespace scenes
