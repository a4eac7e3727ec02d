// An empty tornado component kept for scene compatibility; nothing looks for it.
#pragma once

#include "engine/core/Component.h"

class EnemyStats : public engine::Component {};
