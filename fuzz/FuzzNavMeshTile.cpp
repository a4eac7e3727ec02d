// A navmesh cache file edited by hand with its checksum made to match: the cache then hands out
// whatever tile bytes it holds, and the game loads them as a baked mesh. The input is the tile;
// it is written through the cache as the game writes it, read back, and loaded.
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "fuzz/Harnesses.h"

namespace fuzz {

int FuzzNavMeshTile(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = ScratchFolder("nav-mesh-tile");
    constexpr std::uint64_t kKey = 0x1122334455667788ull;
    engine::NavMeshTileData tile;
    tile.bytes.assign(data, data + size);
    tile.boundsMin = engine::Vec3(-4, -1, -4);
    tile.boundsMax = engine::Vec3(4, 1, 4);
    if (!engine::NavMeshCache::Write(folder, kKey, tile))
        return 0;
    if (const std::optional<engine::NavMeshTileData> read = engine::NavMeshCache::Read(folder, kKey))
        if (const auto mesh = engine::NavMeshBuilder::Load(*read)) {
            engine::Vec3 nearest;
            dtPolyRef polygon = 0;
            (void)mesh->PolygonCount();
            (void)mesh->Nearest(engine::Vec3(0, 0, 0), nearest, polygon);
        }
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzNavMeshTile)
