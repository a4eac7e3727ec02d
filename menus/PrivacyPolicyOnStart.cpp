// Consent read when the panel wakes, stored when accepted.
#include "menus/PrivacyPolicyOnStart.h"

#include "engine/platform/OpenUrl.h"
#include "menus/BindClick.h"
#include "services/SaveManager.h"

// Shows the consent panel while the stored answer is 0 and wires its two buttons; accepting writes
// 1 under the key that Awake reads.
void PrivacyPolicyOnStart::Awake() {
    const int accepted = SaveManager::GetKey("PrivacyPolicyOnStart", 0);
    // Any stored value other than 0 counts as accepted. Without a panel the error is logged and
    // the buttons are still bound.
    if (privacyObject)
        privacyObject->SetActive(accepted == 0);
    else
        engine::Log::Error("'{}' has no consent panel to show", gameObject().name);
    BindClick(buttonPrivacyPolicy, *this, &PrivacyPolicyOnStart::OpenPrivacyLink, "privacy policy");
    BindClick(buttonAccept, *this, &PrivacyPolicyOnStart::AcceptPrivacyPolicy, "accept");
}

void PrivacyPolicyOnStart::OpenPrivacyLink() {
    engine::OpenUrl::Open(linkPrivacyPolicy);
}

void PrivacyPolicyOnStart::AcceptPrivacyPolicy() {
    SaveManager::SetKey("PrivacyPolicyOnStart", 1);
    gameObject().SetActive(false);
}
