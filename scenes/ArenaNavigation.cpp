// Navigation bake of the City.
#include "scenes/ArenaNavigation.h"

#include "scenes/CityLayout.h"

namespace scenes {

void BakeArenaNavigation(const CityLayout&) {
    //NAV the bake comes with the navigation mesh
}

}  // namespace scenes
