// The consent panel over the main menu: shown until the player accepts it once; the acceptance
// is stored (through the save switch, so a run that bans saving asks again next time).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
}

class PrivacyPolicyOnStart : public engine::Component {
public:
    std::string linkPrivacyPolicy;                  // web address of the privacy policy
    engine::Ref<engine::GameObject> privacyObject;  // shown only while consent is missing
    engine::Ref<engine::Button> buttonPrivacyPolicy;
    engine::Ref<engine::Button> buttonAccept;

    // Click handlers.
    void OpenPrivacyLink();
    void AcceptPrivacyPolicy();

protected:
    void Awake() override;
};
