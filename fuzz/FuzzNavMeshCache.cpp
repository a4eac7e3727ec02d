// A navmesh cache file as the cache folder may hold it. The input's first 8 bytes are the key
// asked for, the rest the file. What the cache hands out is loaded as the game loads it.
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "fuzz/FileInput.h"
#include "fuzz/Harnesses.h"

#include <cstring>

namespace fuzz {

int FuzzNavMeshCache(const std::uint8_t* data, std::size_t size) {
    std::uint64_t key = 0;
    if (size < sizeof key)
        return 0;
    std::memcpy(&key, data, sizeof key);
    const std::filesystem::path file = engine::NavMeshCache::FileOf(ScratchFolder("navmesh-cache"), key);
    WriteAlone("navmesh-cache", file.filename().string(), data + sizeof key, size - sizeof key);
    if (const std::optional<engine::NavMeshTileData> tile = engine::NavMeshCache::Read(file.parent_path(), key))
        (void)engine::NavMeshBuilder::Load(*tile);
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzNavMeshCache)
