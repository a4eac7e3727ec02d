// The results panel: one row per tornado in ranked order, with its name and absorbed items, and
// a continue button that plays the same location again through the connection screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

class ConnectingServer;

class ComplitePanel : public engine::Component {
public:
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::GameObject> parentPlayerStats;  // rows as children, the winner first
    engine::Ref<ConnectingServer> connecting;

    static inline engine::Ref<ComplitePanel> singleton;

    void SetLeader();
    void Continue();

protected:
    void Awake() override;
    void Start() override;
};
