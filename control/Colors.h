// A marker component without fields or behaviour.
#pragma once

#include "engine/core/Component.h"

class Colors : public engine::Component {};
