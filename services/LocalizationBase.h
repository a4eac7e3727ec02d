// The scene's translation table. Code asks it for a key's text in the device's language; the
// last table to wake is the one asked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/LocElement.h"

#include <string>
#include <string_view>
#include <vector>

class LocalizationBase : public engine::Component {
public:
    std::vector<LocElement> elements;

    static inline engine::Ref<LocalizationBase> instance;

    // The Russian or English text of the first entry with exactly this key; no text for a
    // missing key, for another device language, or when no table has woken.
    static std::string GetTranslate(std::string_view key);

protected:
    void Awake() override;
};
