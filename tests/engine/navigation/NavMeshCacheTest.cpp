// The navmesh cache: a first bake stores its mesh, the next one with the same input loads it and
// answers the same; a missing or damaged file, or a changed input, bakes anew.
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

namespace {

namespace fs = std::filesystem;
using engine::NavMesh;
using engine::NavMeshBox;
using engine::NavMeshCache;
using engine::Vec3;

// A 100×100 ground with a 10×30 building in the middle, baked with the cache in a fresh folder.
class NavMeshCacheTest : public ::testing::Test {
protected:
    NavMeshCacheTest() {
        engine.Load("City", [](engine::Scene&) {});
        NavMesh::UseCache(folder.path());
    }
    ~NavMeshCacheTest() override { NavMesh::UseCache({}); }

    fs::path CacheFile() const {
        return NavMeshCache::FileOf(folder.path(), NavMeshCache::KeyOf(settings, {ground}, {building}));
    }
    // Where the mesh puts a point inside the building's footprint: just outside its east face.
    static float NearestXInsideTheBuilding() {
        Vec3 nearest{-999};
        EXPECT_TRUE(NavMesh::SamplePosition({4, 0, 0}, 6, nearest));
        return nearest.x;
    }

    testing_support::EngineFixture engine;
    testing_support::TempDir folder;
    NavMeshBox ground{{0, -0.5f, 0}, {100, 1, 100}};
    NavMeshBox building{{0, 4, 0}, {10, 8, 30}};
    engine::NavMeshBuildSettings settings;
};

TEST_F(NavMeshCacheTest, AMissingFileIsBakedAndStoredThenLoadedWithTheSameMesh) {
    ASSERT_FALSE(fs::exists(CacheFile()));
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    EXPECT_FALSE(NavMesh::LastBakeFromCache());
    EXPECT_TRUE(fs::exists(CacheFile()));
    const int polygons = NavMesh::PolygonCount();
    const float edge = NearestXInsideTheBuilding();

    NavMesh::Clear();
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    EXPECT_TRUE(NavMesh::LastBakeFromCache());
    EXPECT_EQ(NavMesh::PolygonCount(), polygons);
    EXPECT_FLOAT_EQ(NearestXInsideTheBuilding(), edge);
    EXPECT_GT(edge, 5.f);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsBakedAnewAndRewritten) {
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    const int polygons = NavMesh::PolygonCount();
    const auto size = fs::file_size(CacheFile());
    const auto flipByteAt = [this](std::uintmax_t offset) {
        std::fstream file(CacheFile(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(offset));
        const char byte = static_cast<char>(file.get() ^ 0x5a);
        file.seekp(static_cast<std::streamoff>(offset));
        file.put(byte);
    };
    const std::uint64_t key = NavMeshCache::KeyOf(settings, {ground}, {building});
    // Writes `value` at `offset` of the tile (after Detour's 100-byte header: the vertices, then
    // the polygons) and stores it through the cache, checksum and all.
    const auto editTile = [&](std::size_t offset, auto value) {
        std::optional<engine::NavMeshTileData> tile = NavMeshCache::Read(folder.path(), key);
        ASSERT_TRUE(tile.has_value());
        std::memcpy(tile->bytes.data() + offset, &value, sizeof value);
        ASSERT_TRUE(NavMeshCache::Write(folder.path(), key, *tile));
    };
    const auto tileVertsEnd = [&] {
        const std::optional<engine::NavMeshTileData> tile = NavMeshCache::Read(folder.path(), key);
        std::int32_t vertCount = 0;
        if (tile)
            std::memcpy(&vertCount, tile->bytes.data() + 28, sizeof vertCount);
        return std::size_t{100} + ((12 * static_cast<std::size_t>(vertCount) + 3) & ~std::size_t{3});
    };
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"empty", [&] { fs::resize_file(CacheFile(), 0); }},
        {"cut short", [&] { fs::resize_file(CacheFile(), size / 2); }},
        {"a longer tail", [&] { std::ofstream(CacheFile(), std::ios::app | std::ios::binary) << "tail"; }},
        {"a flipped byte in the magic", [&] { flipByteAt(0); }},
        {"a flipped byte in the mesh", [&] { flipByteAt(size - 7); }},
        {"not a cache file", [&] { std::ofstream(CacheFile(), std::ios::trunc) << "hello"; }},
        // Edits by hand with the checksum made to match: Detour would trust each of them.
        {"no room for links", [&] { editTile(32, std::int32_t{0}); }},
        {"a polygon corner past the vertices", [&] { editTile(tileVertsEnd() + 4, std::uint16_t{0xffff}); }},
        {"a vertex that is no number", [&] { editTile(100, std::numeric_limits<float>::quiet_NaN()); }},
    };
    for (const auto& c : cases) {
        c.damage();
        NavMesh::Clear();
        ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building})) << c.what;
        EXPECT_FALSE(NavMesh::LastBakeFromCache()) << c.what;
        EXPECT_EQ(NavMesh::PolygonCount(), polygons) << c.what;
        EXPECT_EQ(fs::file_size(CacheFile()), size) << c.what << ": the file is written again";
        NavMesh::Clear();
        ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building})) << c.what;
        EXPECT_TRUE(NavMesh::LastBakeFromCache()) << c.what;
    }
}

TEST_F(NavMeshCacheTest, AChangedInputIsBakedAnewNeverLoadedFromTheOldMesh) {
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    const float edge = NearestXInsideTheBuilding();
    const std::uint64_t key = NavMeshCache::KeyOf(settings, {ground}, {building});

    NavMeshBox wider = building;
    wider.size.x = 14;  // the east face moves out by 2
    EXPECT_NE(NavMeshCache::KeyOf(settings, {ground}, {wider}), key);
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {wider}));
    EXPECT_FALSE(NavMesh::LastBakeFromCache());
    EXPECT_NEAR(NearestXInsideTheBuilding(), edge + 2, settings.cellSize);

    engine::NavMeshBuildSettings finer = settings;
    finer.agentRadius = 1.2f;
    EXPECT_NE(NavMeshCache::KeyOf(finer, {ground}, {building}), key);
    EXPECT_NE(NavMeshCache::KeyOf(settings, {ground}, {}), key);
    EXPECT_NE(NavMeshCache::KeyOf(settings, {ground, building}, {}), key) << "a box's role is part of the key";

    // A file of another key under this key's name is not taken either.
    fs::copy_file(NavMeshCache::FileOf(folder.path(), NavMeshCache::KeyOf(settings, {ground}, {wider})), CacheFile(),
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(NavMesh::Bake(settings, {ground}, {building}));
    EXPECT_FALSE(NavMesh::LastBakeFromCache());
    EXPECT_FLOAT_EQ(NearestXInsideTheBuilding(), edge);
}

}  // namespace
