// The ad flow's panels in reference canvas units (1080×1920, y up), over the middle of the screen.
#include "scenes/AdPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/HudWidgets.h"
#include "scenes/UiBuilder.h"
#include "services/AdmobBackground.h"
#include "services/AdsManager.h"
#include "services/AnalyticsBackground.h"

namespace scenes {
namespace {

using engine::Animator;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vec2;

// Builds the ad service's objects and the three panels of the rewarded-video flow. Each panel
// starts here, centred on the canvas with an Animator and switched off, and then gets its texts
// and buttons. CreateAdFlow hands the Animators to AdsManager, which holds them with a flag for
// each. Only the finish panel's button gets its click listener in this code.
Animator& AdPanel(const char* name, RectTransform& canvas, Vec2 size) {
    Image& panel = Panel(name, canvas, {0.5f, 0.5f}, size, {0, 0}, kOpaquePanelColour);
    auto& animator = panel.gameObject().AddComponent<Animator>();
    panel.gameObject().SetActive(false);
    return animator;
}

// Dereferences without a check, so the Animator must sit on an object with a RectTransform, as the
// canvas panels built above do.
RectTransform& PanelRect(Animator& panel) {
    return *panel.GetComponent<RectTransform>();
}

Animator& QuestionPanel(RectTransform& canvas) {
    Animator& panel = AdPanel("PanelQuestionRewardsAds", canvas, {880, 620});
    RectTransform& rect = PanelRect(panel);
    Localize(AddText("Title", rect, {0.5f, 1}, {820, 110}, {0, -30}, "", 64), "Посмотреть видео?", "Watch a video?");
    Localize(AddText("TextProduct", rect, {0.5f, 1}, {800, 200}, {0, -150}, "", 48), "Открой это за просмотр видео",
             "Unlock this by watching a short video");
    Localize(AddText("TextCharge", rect, {0.5f, 1}, {800, 200}, {0, -150}, "", 48),
             "Получи ещё один заряд за просмотр видео", "Get one more charge by watching a short video");
    // The two buttons fill the panel's width with even gaps: 40 + 380 + 40 + 380 + 40 = 880. The
    // second hangs from the right corner, hence its negative x offset.
    LocalizedButton("OK", rect, {0, 0}, {380, 140}, {40, 40}, kGreen, "Смотреть", "Watch");
    LocalizedButton("NO", rect, {1, 0}, {380, 140}, {-40, 40}, kGrey, "Нет", "No");
    return panel;
}

Animator& LoadPanel(RectTransform& canvas) {
    Animator& panel = AdPanel("PanelLoad", canvas, {820, 400});
    RectTransform& rect = PanelRect(panel);
    Localize(AddText("Title", rect, {0.5f, 1}, {760, 180}, {0, -30}, "", 56), "Загружаем видео…", "Loading the video…");
    // Title and button share the height of 400: 30 + 180 from the top and 40 + 130 from the bottom
    // leave 20 between them. The finish panel uses the same measures.
    LocalizedButton("Close", rect, {0.5f, 0}, {460, 130}, {0, 40}, kGrey, "Закрыть", "Close");
    return panel;
}

Animator& FinishPanel(RectTransform& canvas) {
    Animator& panel = AdPanel("PanelFinish", canvas, {820, 400});
    RectTransform& rect = PanelRect(panel);
    Localize(AddText("Title", rect, {0.5f, 1}, {760, 180}, {0, -30}, "", 60), "Награда получена!", "Reward received!");
    // The finish panel is the player's to dismiss.
    engine::Button& ok = LocalizedButton("OK", rect, {0.5f, 0}, {460, 130}, {0, 40}, kGreen, "Отлично", "Great");
    // The Ref is tested at the click, since the panel may be gone by then. Hiding goes through the
    // Animator's trigger, not SetActive.
    ok.onClick.AddSceneListener([finish = engine::Ref<Animator>(&panel)] {
        if (finish)
            finish->SetTrigger("Hide");
    });
    return panel;
}

}  // namespace

void CreateAdService() {
    auto& service = GameObject::Create("AdmobBackground").AddComponent<AdmobBackground>();
    // These fields are filled after AddComponent returns, so anything the component runs during
    // that call still sees its defaults.
    service.appId = "whirlwind-sim-app";
    service.adUnitIdInterstitial = "whirlwind-sim-interstitial";
    service.adUnitIdRewarded = "whirlwind-sim-rewarded";
    service.adUnitIdBanner = "whirlwind-sim-banner";
    service.loadBannerOnStart = true;
    GameObject::Create("AnalyticsBackground").AddComponent<AnalyticsBackground>();
}

// The panels become children of the given canvas, while the manager sits on an object of its own.
// Each call builds a new manager and a new set of panels.
AdsManager& CreateAdFlow(RectTransform& canvas) {
    auto& manager = GameObject::Create("AdsManager").AddComponent<AdsManager>();
    manager.isShowPanelQuestion = true;
    manager.panelQuestionRewardsAds = &QuestionPanel(canvas);
    manager.isShowPanelLoad = true;
    manager.panelLoad = &LoadPanel(canvas);
    manager.isShowPanelFinish = true;
    manager.panelFinish = &FinishPanel(canvas);
    return manager;
}

}  // namespace scenes
