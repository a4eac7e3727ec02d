// A colour index some scene objects carry; nothing reads it.
#pragma once

#include "engine/core/Component.h"

class ItemColor : public engine::Component {
public:
    int index = 0;
};
