// Starts the analytics SDK; the game sends no analytics events of its own.
#pragma once

#include "engine/core/Component.h"

class AnalyticsBackground : public engine::Component {
protected:
    void Start() override;
};
