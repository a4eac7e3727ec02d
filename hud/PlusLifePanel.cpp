// The extra-booster offer's buttons and its reward.
#include "hud/PlusLifePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "menus/BindClick.h"
#include "menus/ShopPanel.h"
#include "services/AdsManager.h"

// Turns a click on yes into a rewarded video, and that video's callback into one more booster in
// the shop. The callback tests its Ref first, so a panel that has gone by then grants nothing.
void PlusLifePanel::Start() {
    BindClick(NoButton, *this, &PlusLifePanel::ClosePanel, "no");
    BindClick(yesButton, *this, &PlusLifePanel::ShowBoostAd, "yes");
}

void PlusLifePanel::ClosePanel() {
    gameObject().SetActive(false);
}

void PlusLifePanel::ShowBoostAd() {
    AdsManager::ShowRewardedVideoWithoutConfirmation([self = engine::Ref<PlusLifePanel>(this)] {
        if (self)
            self->GiveLvlBoost();
    });
}

void PlusLifePanel::GiveLvlBoost() {
    ShopPanel* shop = ShopPanel::singleton.Get();
    if (!shop) {
        engine::Log::Error("PlusLifePanel: no shop to add the booster to; the offer stays open");
        return;
    }
    // The overload without arguments reads the count and the other stores it: 2 boosters become 3.
    shop->AddLvlBoost(shop->AddLvlBoost() + 1);
    gameObject().SetActive(false);
}
