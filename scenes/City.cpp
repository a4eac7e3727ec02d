// The City arena: its plan from CityLayout, built by the shared arena builder.
#include "scenes/City.h"

#include "scenes/Arena.h"
#include "scenes/CityLayout.h"

namespace scenes {

void BuildCity(engine::Scene&, const CityOptions& options) {
    ArenaOptions arena;
    arena.bots = options.bots;
    BuildArena(CityLayout::Generate(options.extraProps), arena);
}

}  // namespace scenes
