// Two buttons that open the game's pages on two social networks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menus/GameLinks.h"

#include <string>

namespace engine {
class Button;
}

class SocialLink : public engine::Component {
public:
    std::string linkFacebook = game_links::kSocialFirst;  // web address of the first social page
    engine::Ref<engine::Button> buttonFacebook;
    std::string linkTwitter = game_links::kSocialSecond;  // web address of the second social page
    engine::Ref<engine::Button> buttonTwitter;

    void ButtonFacebook();
    void ButtonTwitter();

protected:
    void Start() override;
};
