/*
 * Polls the shop's booster count on each update; shown starts at -1, so even a first count of 0
 * gets written to the text.
 */
#include "menus/BoosterCount.h"

#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "menus/ShopPanel.h"

#include <string>

void BoosterCount::Update() {
    if (!text || !ShopPanel::singleton)
        return;
    const std::int32_t count = ShopPanel::singleton->AddLvlBoost();
    if (count == shown)
        return;
    shown = count;
    const bool russian = engine::SystemLanguages::Current() == engine::SystemLanguage::Russian;
    text->text((russian ? rusText : engText) + std::to_string(count));
}
