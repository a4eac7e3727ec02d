// The extra-booster offer: its yes button plays a rewarded video and, when the video pays, adds
// one level-up booster to the shop's stored count; its no button closes the panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

class PlusLifePanel : public engine::Component {
public:
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> NoButton;

    void ClosePanel();
    void ShowBoostAd();
    void GiveLvlBoost();

protected:
    void Start() override;
};
