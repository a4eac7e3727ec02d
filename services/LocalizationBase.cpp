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
        // Another language skips every entry, so it ends with no text.
        if (language == engine::SystemLanguage::Russian)
            return element.rusText;
        if (language == engine::SystemLanguage::English)
            return element.engText;
    }
    return {};
}
