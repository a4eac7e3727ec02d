// The navmesh cache's file: a header (magic, format, key, bounds, size, checksum of the tile)
// followed by the Detour tile's bytes.
#include "engine/navigation/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshTileCheck.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Stores a baked tile on disk and hands it back only after every check on it has passed. KeyOf
// turns the bake's inputs into a key; Write and Read take that key, get the file's path from
// FileOf and share the Header layout. The methods are static and keep nothing between calls, so
// Read finds a tile only under the folder and key that Write was given. A Read that fails returns
// nothing and leaves the file as it is.
constexpr std::array<char, 8> kMagic = {'W', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;  // raise when the file or the bake changes what it makes

// Written and read as raw memory, so the order and sizes of the fields are the file format. With
// reserved the fields need no padding: 8 + 4 + 4 bytes put key at offset 16, and the whole is 64
// bytes.
struct Header {
    std::array<char, 8> magic;
    std::uint32_t format;
    std::uint32_t reserved;
    std::uint64_t key;
    float boundsMin[3];
    float boundsMax[3];
    std::uint64_t size;
    std::uint64_t checksum;
};

// FNV-1a, 64 bits.
class Hash {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 0x100000001b3ull;
        }
    }
    void Add(float number) { Add(&number, sizeof number); }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const NavMeshBox& box) {
        Add(box.center);
        Add(box.size);
        Add(box.rotation.x);
        Add(box.rotation.y);
        Add(box.rotation.z);
        Add(box.rotation.w);
    }
    std::uint64_t value = 0xcbf29ce484222325ull;
};

std::uint64_t ChecksumOf(const std::vector<unsigned char>& bytes) {
    Hash hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.value;
}

}  // namespace

// A setting that changes the bake has to be hashed here, or Read would return a tile baked with
// its old value. Order counts too: the same boxes in another order give another key.
std::uint64_t NavMeshCache::KeyOf(const NavMeshBuildSettings& settings, const std::vector<NavMeshBox>& walkable,
                                  const std::vector<NavMeshBox>& obstacles) {
    Hash hash;
    hash.Add(&kFormat, sizeof kFormat);
    for (float value :
         {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope, settings.cellSize,
          settings.cellHeight, settings.regionMinSize, settings.regionMergeSize, settings.edgeMaxLength,
          settings.edgeMaxError, settings.detailSampleDistance, settings.detailSampleMaxError})
        hash.Add(value);
    for (const auto* boxes : {&walkable, &obstacles}) {
        // The counts keep the two lists apart: without them, two walkable boxes and one obstacle
        // would hash like one walkable box and two obstacles with the same values.
        const std::uint64_t count = boxes->size();
        hash.Add(&count, sizeof count);
        for (const NavMeshBox& box : *boxes)
            hash.Add(box);
    }
    return hash.value;
}

fs::path NavMeshCache::FileOf(const fs::path& folder, std::uint64_t key) {
    // The name takes 8 + 16 + 4 characters and the terminator, 29 in all. Key 0xab gives
    // navmesh-00000000000000ab.bin.
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder / name;
}

std::optional<NavMeshTileData> NavMeshCache::Read(const fs::path& folder, std::uint64_t key) {
    std::ifstream file(FileOf(folder, key), std::ios::binary);
    if (!file)
        return std::nullopt;
    Header header{};
    // The size is limited to 64 MiB before the buffer is made, so a damaged header cannot ask for
    // a huge allocation.
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != kMagic ||
        header.format != kFormat || header.key != key || header.size == 0 || header.size > (64u << 20))
        return std::nullopt;
    NavMeshTileData tile;
    tile.bytes.resize(header.size);
    if (!file.read(reinterpret_cast<char*>(tile.bytes.data()), static_cast<std::streamsize>(header.size)) ||
        file.peek() != std::ifstream::traits_type::eof() || ChecksumOf(tile.bytes) != header.checksum)
        return std::nullopt;
    // The checksum finds damage, not an edit made with a checksum to match: the tile is checked
    // as Detour will read it.
    if (const std::string problem = NavMeshTileCheck::Problem(tile.bytes); !problem.empty()) {
        Log::Info("navmesh cache: {} holds no tile this bake makes ({}); baking anew", FileOf(folder, key).string(),
                  problem);
        return std::nullopt;
    }
    tile.boundsMin = Vec3(header.boundsMin[0], header.boundsMin[1], header.boundsMin[2]);
    tile.boundsMax = Vec3(header.boundsMax[0], header.boundsMax[1], header.boundsMax[2]);
    return tile;
}

bool NavMeshCache::Write(const fs::path& folder, std::uint64_t key, const NavMeshTileData& tile) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        Log::Info("navmesh cache: cannot create {} ({})", folder.string(), error.message());
        return false;
    }
    Header header{};
    header.magic = kMagic;
    header.format = kFormat;
    header.key = key;
    for (int i = 0; i < 3; ++i) {
        header.boundsMin[i] = tile.boundsMin[i];
        header.boundsMax[i] = tile.boundsMax[i];
    }
    header.size = tile.bytes.size();
    header.checksum = ChecksumOf(tile.bytes);
    const fs::path target = FileOf(folder, key);
    fs::path temporary = target;
    // The process id keeps two runs of the game from writing the same temporary file, and lying in
    // the target's folder lets the rename replace the target in one step.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        file.write(reinterpret_cast<const char*>(tile.bytes.data()), static_cast<std::streamsize>(tile.bytes.size()));
        // A failed open or write leaves the stream failed, so this one test after the flush covers
        // them all. The block then closes the file before the rename.
        if (!file.flush()) {
            Log::Info("navmesh cache: cannot write {}", temporary.string());
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        Log::Info("navmesh cache: cannot write {} ({})", target.string(), error.message());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
