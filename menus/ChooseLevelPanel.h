// The location panel: each button opens its location through the connection screen and hides
// the panel's parent. The scene decides when the panel shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menus/LevelButton.h"

#include <vector>

class ConnectingServer;

class ChooseLevelPanel : public engine::Component {
public:
    std::vector<LevelButton> buttons;
    engine::Ref<ConnectingServer> connecting;

    void ChooseLocation(int i);

protected:
    void Start() override { BindButtons(); }

private:
    void BindButtons();
};
