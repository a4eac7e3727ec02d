// Shop colours, boosters and the way into the arena.
#include "menus/ShopPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "menus/BindClick.h"
#include "menus/ConnectingServer.h"
#include "services/AdsManager.h"
#include "services/ProgressStore.h"
#include "services/SaveManager.h"

#include <string>

namespace {

// The arena the shop's play buttons open.
constexpr const char* kArena = "City";

// Clear drops the particles already in the air, so the old colour does not linger among those
// emitted with the new one.
void Tint(const engine::Ref<engine::ParticleSystem>& effect, engine::Vec4 colour) {
    if (!effect)
        return;
    effect->startColor = colour;
    effect->Clear();
}

// Every offer of the shop asks first; "NO" and the loading panel's "Close" both close the
// question.
void AskForVideo(AdsManager::Action reward) {
    AdsManager::ShowRewardedVideo(std::move(reward), AdsManager::CloseCurrentPanelQuestion,
                                  AdsManager::CloseCurrentPanelQuestion, false);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

// One key per channel. Alpha stays in the field alone and is not written.
void ShopPanel::ColorTornado(engine::Vec4 value) {
    colorTornado = value;
    progress::Write("RColor", value.r);
    progress::Write("GColor", value.g);
    progress::Write("BColor", value.b);
}

void ShopPanel::AddLvlBoost(std::int32_t value) {
    addLvlBoost = value;
    progress::Write("LvlBoost", value);
}

// The first shop to wake takes the slot and a second one leaves it alone. A Ref tests false once
// its shop is gone, so the shop of a freshly loaded scene can register again.
void ShopPanel::Awake() {
    if (!singleton)
        singleton = this;
}

void ShopPanel::Start() {
    colorTornado = progress::TornadoColour();
    BindClick(goBustersButton, *this, &ShopPanel::OpenBusters, "boosters");
    BindClick(menuButton, *this, &ShopPanel::OpenMenu, "menu");
    BindClick(plusQuest, *this, &ShopPanel::ShowPlusPanel, "plus");
    addLvlBoost = SaveManager::GetKey("LvlBoost", 0);
    BindClick(rightButton, *this, &ShopPanel::NextColor, "right");
    BindClick(leftButton, *this, &ShopPanel::PreviousColor, "left");
    BindClick(playButton, *this, &ShopPanel::Play, "play");
    BindClick(bustersMenuButton, *this, &ShopPanel::CloseBusters, "back");
    // Makes sure the colour shown first is owned: with colorIndex at its initial 0, this writes 1
    // under the key "0" unless it is there already.
    if (!IsColorUnlocked(colorIndex))
        UnlockColor(colorIndex);
    const ShopPanel& registered = singleton ? *singleton : *this;
    Tint(outsideParticle, registered.ColorTornado());
    Tint(insideParticle, registered.ColorTornado());
    BindClick(buttonAds, *this, &ShopPanel::UnlockColorByAd, "unlock");
    // Ends in ShowColorPreview, which repaints both effects with the list's colour at colorIndex.
    // The stored tint applied above stays only if the list has no such entry.
    RefreshColor();
    BindClick(busterButton, *this, &ShopPanel::BoostByAd, "booster");
    BindClick(startWithLvl, *this, &ShopPanel::StartWithLvlByAd, "start with a level");
}

// The sign is tested before the cast, as size_t cannot hold a negative. With an empty list no
// index passes.
bool ShopPanel::HasColor(std::int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < tornadoColors.size();
}

// The key is the bare index, "2" for colour 2, so reordering tornadoColors moves existing unlocks
// to other colours. Only the value 1 counts as unlocked.
bool ShopPanel::IsColorUnlocked(std::int32_t index) const {
    return SaveManager::GetKey(std::to_string(index), 0) == 1;
}

// The refresh is for the colour on show, which may differ from index when a reward arrives late.
void ShopPanel::UnlockColor(std::int32_t index) {
    progress::Write(std::to_string(index), 1);
    RefreshColor();
}

void ShopPanel::RefreshColor() {
    const bool unlocked = IsColorUnlocked(colorIndex);
    if (buttonAds)
        buttonAds->gameObject().SetActive(!unlocked);
    if (goBustersButton)
        goBustersButton->interactable(unlocked);
    ShowColorPreview();
}

void ShopPanel::ShowColorPreview() {
    if (!HasColor(colorIndex)) {
        engine::Log::Error("'{}' has no tornado colour {} to show", gameObject().name, colorIndex);
        return;
    }
    const engine::Vec4 colour = tornadoColors[static_cast<size_t>(colorIndex)];
    Tint(outsideParticle, colour);
    Tint(insideParticle, colour);
}

void ShopPanel::NextColor() {
    // Wraps past the end: with five colours, 4 becomes 5 and then 0. An empty list also ends at 0,
    // which HasColor rejects.
    colorIndex += 1;
    if (colorIndex > static_cast<std::int32_t>(tornadoColors.size()) - 1)
        colorIndex = 0;
    RefreshColor();
}

void ShopPanel::PreviousColor() {
    colorIndex -= 1;
    // Wraps to the last entry: with five colours, 0 becomes -1 and then 4. The size is cast to a
    // signed type before subtracting, so an empty list gives -1, which HasColor rejects, and not a
    // huge unsigned number.
    if (colorIndex < 0)
        colorIndex = static_cast<std::int32_t>(tornadoColors.size()) - 1;
    RefreshColor();
}

void ShopPanel::OpenBusters() {
    SetActive(bustersPanel, true);
    SetActive(shopPanel, false);
}

void ShopPanel::CloseBusters() {
    SetActive(shopPanel, true);
    SetActive(bustersPanel, false);
}

void ShopPanel::ShowPlusPanel() {
    if (!plusPanelQuest) {
        engine::Log::Error("'{}' has no extra booster offer to show", gameObject().name);
        return;
    }
    if (!plusPanelQuest->activeInHierarchy())
        plusPanelQuest->SetActive(true);
}

void ShopPanel::OpenMenu() {
    engine::SceneManager::Get().LoadScene("Menu");
}

// The colour is checked before anything is stored, so an index outside the list leaves the saved
// colour as it was. The choice goes through the registered shop, or this one if none is
// registered, matching where Start reads it.
void ShopPanel::Play() {
    if (!HasColor(colorIndex)) {
        engine::Log::Error("'{}' has no tornado colour {} to play with", gameObject().name, colorIndex);
        return;
    }
    ShopPanel& registered = singleton ? *singleton : *this;
    registered.ColorTornado(tornadoColors[static_cast<size_t>(colorIndex)]);
    SetActive(bustersPanel, false);
    if (!connecting) {
        engine::Log::Error("'{}' has no connection screen to open the arena with", gameObject().name);
        return;
    }
    connecting->gameObject().SetActive(true);
    connecting->StartTimer(kArena);
}

void ShopPanel::AddOneLvlBoost() {
    // The overload without an argument reads and the other stores, so a boost of 2 becomes 3 and
    // is written at once.
    AddLvlBoost(AddLvlBoost() + 1);
}

void ShopPanel::PlayWithRiseLvl() {
    // Stored before Play, which sets off the loading of the arena, so the flag is written by the
    // time that scene opens.
    progress::Write("RiseLvl", 1);
    Play();
}

// A reward reaches the shop only while it lives: one that arrives after the scene has gone
// changes nothing.
void ShopPanel::UnlockColorByAd() {
    // The index is copied at the press: ask on colour 2, step to colour 3, and colour 2 is still
    // the one unlocked.
    AskForVideo([shop = engine::Ref<ShopPanel>(this), asked = colorIndex] {
        if (shop)
            shop->UnlockColor(asked);
    });
}

void ShopPanel::BoostByAd() {
    AskForVideo([shop = engine::Ref<ShopPanel>(this)] {
        if (shop)
            shop->AddOneLvlBoost();
    });
}

void ShopPanel::StartWithLvlByAd() {
    AskForVideo([shop = engine::Ref<ShopPanel>(this)] {
        if (shop)
            shop->PlayWithRiseLvl();
    });
}
