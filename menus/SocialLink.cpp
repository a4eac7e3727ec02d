// Social buttons, bound at start-up.
#include "menus/SocialLink.h"

#include "engine/platform/OpenUrl.h"
#include "menus/BindClick.h"

// Binds two buttons whose handlers open linkFacebook and linkTwitter; the addresses are read at
// the click, so later changes to them count.
void SocialLink::Start() {
    BindClick(buttonFacebook, *this, &SocialLink::ButtonFacebook, "first social");
    BindClick(buttonTwitter, *this, &SocialLink::ButtonTwitter, "second social");
}

void SocialLink::ButtonFacebook() {
    engine::OpenUrl::Open(linkFacebook);
}

void SocialLink::ButtonTwitter() {
    engine::OpenUrl::Open(linkTwitter);
}
