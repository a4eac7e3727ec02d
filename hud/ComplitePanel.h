// The results panel: one row per tornado in ranked order, with its name and absorbed items.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ComplitePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> parentPlayerStats;  // rows as children, the winner first

    static inline engine::Ref<ComplitePanel> singleton;

    void SetLeader();

protected:
    void Awake() override;
};
