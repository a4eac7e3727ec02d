// Put on a UI text or image: when it starts it shows its own Russian or English content. Any
// language but Russian gets the English one.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"
#include "services/ContentType.h"

#include <string>

class Localizations : public engine::Component {
public:
    engine::SystemLanguage language = engine::SystemLanguage::English;  // read at start
    ContentType typeContent = ContentType::TEXT;
    std::string rusText;
    std::string engText;
    engine::Sprite rusSprite = engine::Sprite::Rectangle;
    engine::Sprite engSprite = engine::Sprite::Rectangle;

    // Shows the content of the language in force now; the language setting calls it on every
    // element when the player changes the language, so the change shows at once.
    void Switch();

protected:
    void Start() override;
};
