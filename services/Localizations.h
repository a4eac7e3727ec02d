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

protected:
    void Start() override;
};
