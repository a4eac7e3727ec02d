// The death circle's countdown and its revive.
#include "hud/LoseCircle.h"

#include "control/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "menus/BindClick.h"
#include "services/AdsManager.h"
#include "services/GameAudio.h"

void LoseCircle::Start() {
    BindClick(adsButton, *this, &LoseCircle::ShowReviveAd, "revive");
}

void LoseCircle::TimerStart() {
    timeLeft = adsTime;
    isCounting = true;
}

void LoseCircle::Update() {
    if (!isCounting)
        return;
    timeLeft -= engine::Time::deltaTime();
    if (timeLeft <= 0) {
        isCounting = false;
        EndDeath();
        gameObject().SetActive(false);
        return;
    }
    if (circle)
        circle->fillAmount(timeLeft / timeToAdsRestart);
}

void LoseCircle::ShowReviveAd() {
    AdsManager::ShowRewardedVideoWithoutConfirmation([self = engine::Ref<LoseCircle>(this)] {
        if (self)
            self->Revive();
    });
}

void LoseCircle::Revive() {
    isCounting = false;
    GameAudio::Play(GameSound::Revive);  // over the return's own sound: paid for, brighter
    EndDeath();
    gameObject().SetActive(false);
}

// The death ends as the player's own countdown ends it: the tornado shows again at once, its
// name comes back and the death panel goes. Clearing only the dead flag would leave it invisible
// under the panel with its countdown halted for good. An ended death stays ended.
void LoseCircle::EndDeath() {
    PlayerController* player = Singleton<GameManager>::Instance().playerController.Get();
    if (!player) {
        engine::Log::Error("LoseCircle: the match has no player's tornado to revive");
        return;
    }
    if (player->isDead)
        player->StopTimer();
}
