// Key lookup in the translation table, by the device's language at the moment of asking.
#include "services/LocalizationBase.h"

#include "engine/platform/SystemLanguage.h"

void LocalizationBase::Awake() {
    instance = this;
}

std::string LocalizationBase::GetTranslate(std::string_view key) {
    if (!instance)
        return {};
    const engine::SystemLanguage language = engine::SystemLanguages::Current();
    for (const LocElement& element : instance->elements) {
        if (element.key != key)
            continue;
        // Every language but Russian reads English, as the texts on the screen's elements do.
        return language == engine::SystemLanguage::Russian ? element.rusText : element.engText;
    }
    return {};
}
