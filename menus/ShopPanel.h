// The shop: a colour panel with a preview tornado, arrows through the colour list and a
// rewarded video that unlocks the colour shown (only an unlocked colour leads on), and a
// boosters panel with a booster for a video, a start at a raised level for a video, play and
// back. Playing stores the colour shown and opens the arena through the connection screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

class ConnectingServer;

class ShopPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> plusPanelQuest;  // the extra booster offer
    engine::Ref<engine::Button> plusQuest;
    engine::Ref<engine::Button> goBustersButton;  // interactable only while the colour shown is unlocked
    engine::Ref<engine::Button> menuButton;
    engine::Ref<ConnectingServer> connecting;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> buttonAds;  // shown only while the colour shown is locked
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> shopPanel;     // the colour panel
    engine::Ref<engine::GameObject> bustersPanel;  // the boosters panel
    engine::Ref<engine::Button> busterButton;
    engine::Ref<engine::Button> startWithLvl;
    engine::Ref<engine::Button> bustersMenuButton;
    std::vector<engine::Vec4> tornadoColors;  // in display order; the first is always free
    engine::Ref<engine::ParticleSystem> outsideParticle;
    engine::Ref<engine::ParticleSystem> insideParticle;

    static inline engine::Ref<ShopPanel> singleton;  // the live shop

    std::int32_t colorIndex = 0;  // the colour shown

    engine::Vec4 ColorTornado() const { return colorTornado; }
    void ColorTornado(engine::Vec4 value);  // stores red, green and blue
    std::int32_t AddLvlBoost() const { return addLvlBoost; }
    void AddLvlBoost(std::int32_t value);

    // Click handlers.
    void OpenBusters();
    void CloseBusters();
    void OpenMenu();
    void ShowPlusPanel();
    void NextColor();
    void PreviousColor();
    void Play();
    void UnlockColorByAd();
    void BoostByAd();
    void StartWithLvlByAd();

    // What a paid video gives. A colour is unlocked by its index: the one the video was asked
    // for, even if the player has stepped to another colour while it played.
    void UnlockColor(std::int32_t index);
    void AddOneLvlBoost();
    void PlayWithRiseLvl();

    bool IsColorUnlocked(std::int32_t index) const;
    void RefreshColor();
    void ShowColorPreview();

protected:
    void Awake() override;
    void Start() override;

private:
    bool HasColor(std::int32_t index) const;

    engine::Vec4 colorTornado{0};
    std::int32_t addLvlBoost = 0;
};
