// Bakes the navigation mesh of an arena from its ground, minus the footprints of its buildings
// and walls, so that bots walk the streets and never through a house.
#pragma once

namespace scenes {

struct CityLayout;

void BakeArenaNavigation(const CityLayout& city);

}  // namespace scenes
