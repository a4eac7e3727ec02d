// Whether bytes are a Detour tile as this game's bake makes them, checked before Detour sees
// them: Detour trusts a tile's counts and indices, so a cache file edited by hand (its checksum
// made to match) could make it read and write out of bounds.
#pragma once

#include <string>
#include <vector>

namespace engine {

class NavMeshTileCheck {
public:
    // Empty when the tile is whole; else what is wrong with it.
    static std::string Problem(const std::vector<unsigned char>& bytes);
};

}  // namespace engine
