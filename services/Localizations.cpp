// Switches its element's text or picture once, at start.
#include "services/Localizations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Shows the Russian or English content of one UI element. Start does it the first time; Switch can
// be called again later, since it asks for the current language on each call and overwrites what
// was shown.
void Localizations::Start() {
    Switch();
}

void Localizations::Switch() {
    // Set before the component checks, so it is current even when the image or text is missing.
    language = engine::SystemLanguages::Current();
    const bool russian = language == engine::SystemLanguage::Russian;
    if (typeContent == ContentType::SPRITE) {
        auto* image = GetComponent<engine::Image>();
        if (!image) {
            engine::Log::Error("Localizations on '{}' switches a picture but there is no image", gameObject().name);
            return;
        }
        image->sprite = russian ? rusSprite : engSprite;
    } else if (typeContent == ContentType::TEXT) {
        auto* text = GetComponent<engine::Text>();
        if (!text) {
            engine::Log::Error("Localizations on '{}' switches a text but there is no text", gameObject().name);
            return;
        }
        text->text(russian ? rusText : engText);
    }
}
