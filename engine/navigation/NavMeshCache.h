// Baked navigation meshes kept on disk, so that an arena loads its mesh instead of baking it at
// every start. A file is named and checked by a key: a hash of everything the bake was made
// from (the settings, the walkable and obstacle boxes, the file format). A missing, damaged or
// foreign file is baked anew and rewritten; the cache only ever saves time.
#pragma once

#include "engine/navigation/NavMeshBox.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuilder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class NavMeshCache {
public:
    static std::uint64_t KeyOf(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                               const std::vector<NavMeshBox>& obstacles);
    // The file of a key inside a folder.
    static std::filesystem::path FileOf(const std::filesystem::path& folder, std::uint64_t key);

    // The tile stored for the key; nothing when the file is missing, damaged or made for
    // another key.
    static std::optional<NavMeshTileData> Read(const std::filesystem::path& folder, std::uint64_t key);
    // Writes through a temporary file renamed into place, so that a reader (another run of the
    // game at the same time) never sees half a file. False when it cannot, said as an info line
    // only: the next start bakes again, and an unusable data folder is reported once elsewhere.
    static bool Write(const std::filesystem::path& folder, std::uint64_t key, const NavMeshTileData& tile);
};

}  // namespace engine
