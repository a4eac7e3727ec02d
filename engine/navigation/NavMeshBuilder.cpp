// The Recast pipeline, one solo tile: rasterise, filter, cut obstacles, erode, regions,
// contours, polygons, detail, Detour data.
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Set on each walkable polygon before the Detour data is made. A default dtQueryFilter passes a
// polygon only when it shares at least one flag bit with the filter, so a polygon left at 0 is
// never found or crossed.
constexpr unsigned short kWalkFlag = 1;

// Recast reports through a context; only its errors matter to us.
class RecastLog : public rcContext {
public:
    // True switches the context's logging on; with it off, rcContext::log returns before it
    // reaches doLog.
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int) override {
        if (category == RC_LOG_ERROR)
            Log::Error("navmesh bake: {}", message);
    }
};

// The bits of the index pick the sides: corner 5 (binary 101) is +x, -y, +z in the box's own axes,
// before rotation. The face table in AddBox depends on this numbering. Taking abs of the size
// keeps it true when an extent is negative.
std::array<Vec3, 8> Corners(const NavMeshBox& box) {
    std::array<Vec3, 8> corners;
    const Vec3 half = glm::abs(box.size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        corners[static_cast<size_t>(i)] = box.center + box.rotation * local;
    }
    return corners;
}

// Geometry in the flat layout Recast reads: three floats per vertex, three vertex indices per
// triangle. Each box adds 8 vertices and 12 triangles, and shares none with its neighbours;
// voxelising is what joins touching boxes.
struct TriangleSoup {
    std::vector<float> vertices;
    std::vector<int> triangles;

    void AddBox(const NavMeshBox& box) {
        // Taken before the new corners go in, so that face indices refer to this box. With one box
        // already stored, 24 floats / 3 gives a base of 8.
        const int base = static_cast<int>(vertices.size() / 3);
        const std::array<Vec3, 8> corners = Corners(box);
        for (const Vec3& corner : corners)
            vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
        // Faces by corner index (bit 0: +x, bit 1: +y, bit 2: +z); each wound so that Recast's
        // normal points out of the box, which makes the top face walkable and the sides not.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& face : kFaces) {
            const int quad[4] = {face[0], face[1], face[2], face[3]};
            for (const auto& tri :
                 {std::array<int, 3>{quad[0], quad[1], quad[2]}, std::array<int, 3>{quad[0], quad[2], quad[3]}}) {
                const Vec3 a = corners[static_cast<size_t>(tri[0])];
                const Vec3 b = corners[static_cast<size_t>(tri[1])];
                const Vec3 c = corners[static_cast<size_t>(tri[2])];
                // The box is convex with its centre inside, so the way from the centre to a
                // triangle's middle points outwards at any rotation. For the top face of an
                // unrotated box with half extents 1, triangle 2, 3, 7 has the cross product (0,
                // -4, 0), which is against +y, so it is stored as 2, 7, 3.
                const Vec3 outward = (a + b + c) / 3.f - box.center;
                // Recast takes cross(v1 - v0, v2 - v0) as the normal: flip when it points inwards.
                const bool flip = glm::dot(glm::cross(b - a, c - a), outward) < 0;
                triangles.insert(triangles.end(),
                                 {base + tri[0], base + (flip ? tri[2] : tri[1]), base + (flip ? tri[1] : tri[2])});
            }
        }
    }
};

// w is the cosine of half the angle, and q and -q are the same rotation, hence the inner abs. Only
// a rotation of almost nothing passes (about 0.16 degrees); a quarter turn has w near 0.707 and
// takes the hull path in MarkObstacle.
bool IsAxisAligned(const Quat& rotation) {
    return std::abs(std::abs(rotation.w) - 1.f) < 1e-6f;
}

// Turns the area of the cells under the box to RC_NULL_AREA, but only where the ground's height
// lies within the box's own low to high range. A box hanging well above a floor therefore leaves
// that floor walkable. Obstacles are never rasterised, so their tops do not become ground.
void MarkObstacle(rcContext& context, rcCompactHeightfield& field, const NavMeshBox& box) {
    const std::array<Vec3, 8> corners = Corners(box);
    float low = corners[0].y, high = corners[0].y;
    for (const Vec3& corner : corners) {
        low = std::min(low, corner.y);
        high = std::max(high, corner.y);
    }
    if (IsAxisAligned(box.rotation)) {
        const Vec3 half = glm::abs(box.size) * 0.5f;
        const Vec3 boxMin = box.center - half;
        const Vec3 boxMax = box.center + half;
        rcMarkBoxArea(&context, &boxMin.x, &boxMax.x, RC_NULL_AREA, field);
        return;
    }
    // A turned box: its footprint is the convex hull of the corners seen from above.
    std::vector<Vec3> points(corners.begin(), corners.end());
    // The hull is built as a monotone chain, which needs the points ordered by x and then z.
    // Height is ignored, so an upper and a lower corner may fall on the same spot; the <= 0 tests
    // below drop such duplicates along with points on a straight edge.
    std::sort(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
    const auto cross = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The way back along the other side. t stops the loop from popping points of the first chain,
    // which is already final.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    // The second pass ends on the point the first one began with, so the last entry is a repeat
    // and is cut off.
    hull.resize(k - 1);
    std::vector<float> vertices;
    for (const Vec3& p : hull)
        vertices.insert(vertices.end(), {p.x, low, p.z});
    rcMarkConvexPolyArea(&context, vertices.data(), static_cast<int>(hull.size()), low, high, RC_NULL_AREA, field);
}

// Calls the matching Recast free function on every way out of the scope, which lets the bake
// return early at any step. Copying is deleted because two owners would free the same object
// twice. The value may be null, so test it before using *.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* value;
    explicit Owned(T* v) : value(v) {}
    ~Owned() { Free(value); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *value; }
    explicit operator bool() const { return value != nullptr; }
};

}  // namespace

// Adds no error line of its own: both steps have already logged why they failed.
std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& settings,
                                                   const std::vector<NavMeshBox>& walkable,
                                                   const std::vector<NavMeshBox>& obstacles) {
    const NavMeshTileData tile = BuildTileData(settings, walkable, obstacles);
    if (tile.bytes.empty())
        return nullptr;
    return Load(tile);
}

// Each stage reads what the one before it made, so the order is fixed. Every failure logs and
// returns a tile with empty bytes, which is the sign callers test for.
NavMeshTileData NavMeshBuilder::BuildTileData(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBox>& walkable,
                                              const std::vector<NavMeshBox>& obstacles) {
    if (walkable.empty()) {
        Log::Error("navmesh bake: no walkable boxes");
        return {};
    }
    // Written as negated comparisons so that NaN is refused too: NaN <= 0 is false, but !(NaN > 0)
    // is true.
    if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentHeight > 0) ||
        !(settings.agentRadius >= 0)) {
        Log::Error("navmesh bake: cell size, cell height and agent height must be > 0, agent radius >= 0");
        return {};
    }
    RecastLog context;
    TriangleSoup soup;
    for (const NavMeshBox& box : walkable)
        soup.AddBox(box);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // World units become voxels, rounded to the strict side: height and radius up, climb down.
    // With cells 0.5 wide, a radius of 0.6 becomes 2 cells, not 1, so the mesh never keeps less
    // clearance than asked for.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / config.cs);
    config.maxSimplificationError = settings.edgeMaxError;
    // The settings give the side of a square while Recast wants an area in cells: 8 becomes 64,
    // and the merge size 20 becomes 400.
    config.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
    config.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
    // Detour's own limit per polygon; dtCreateNavMeshData refuses a mesh built with more.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = settings.detailSampleDistance < 0.9f ? 0 : config.cs * settings.detailSampleDistance;
    config.detailSampleMaxError = config.ch * settings.detailSampleMaxError;
    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.triangles.size() / 3);
    // Only the walkable boxes set the bounds. An obstacle reaching past them does not enlarge the
    // grid.
    rcCalcBounds(soup.vertices.data(), vertexCount, config.bmin, config.bmax);
    config.bmax[1] += settings.agentHeight;  // headroom above the highest ground
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // The limit equals 8192 x 8192 columns, or 4096 world units a side at a cell size of 0.5.
    if (config.width <= 0 || config.height <= 0 ||
        static_cast<long>(config.width) * config.height > 64L * 1024 * 1024) {
        Log::Error("navmesh bake: {}x{} voxels is not a size this bake can hold; use a larger cell size", config.width,
                   config.height);
        return {};
    }

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
        Log::Error("navmesh bake: could not make the height field");
        return {};
    }
    // Must start at 0 (RC_NULL_AREA), because rcMarkWalkableTriangles writes only the triangles
    // within the slope limit. The steeper ones are still rasterised, as solid that cannot be
    // walked on.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, soup.vertices.data(), vertexCount,
                            soup.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(), areas.data(),
                              triangleCount, *solid, config.walkableClimb)) {
        Log::Error("navmesh bake: could not rasterise the walkable boxes");
        return {};
    }
    // This filter can make spans walkable again, while the next two only take walkability away.
    // Run after them, it could bring back ledges they had cleared.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        Log::Error("navmesh bake: could not compact the height field");
        return {};
    }
    // Obstacles before erosion, so that the agent radius is kept from their edges as well.
    for (const NavMeshBox& obstacle : obstacles)
        MarkObstacle(context, *compact, obstacle);
    // The || chain runs the steps in order and stops at the first failure; the regions are grown
    // from the distance field, which must describe the ground already eroded. The border size is 0
    // because there are no neighbouring tiles.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        Log::Error("navmesh bake: could not build regions");
        return {};
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        Log::Error("navmesh bake: could not trace contours");
        return {};
    }
    Owned<rcPolyMesh, rcFreePolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        Log::Error("navmesh bake: could not build polygons");
        return {};
    }
    // Heights are sampled from the compact field, so it has to outlive the polygon step.
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        Log::Error("navmesh bake: could not build the height detail");
        return {};
    }
    // The steps above can all succeed and still leave no polygons, for instance when erosion eats
    // a narrow box whole.
    if ((*polygons).npolys == 0) {
        Log::Error("navmesh bake: nothing walkable is left (obstacles or the agent size cover every box)");
        return {};
    }
    // Vertex indices are 16 bits wide and 0xffff marks an empty slot, so 65534 vertices is the
    // most that passes.
    if ((*polygons).nverts >= 0xffff) {
        Log::Error("navmesh bake: {} vertices are more than one mesh can hold; use a larger cell size",
                   (*polygons).nverts);
        return {};
    }
    for (int i = 0; i < (*polygons).npolys; ++i)
        (*polygons).flags[i] = (*polygons).areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The pointers only borrow the Recast arrays; dtCreateNavMeshData copies them into one block.
    // Height, radius and climb are in world units here, unlike the voxel counts in config.
    dtNavMeshCreateParams params{};
    params.verts = (*polygons).verts;
    params.vertCount = (*polygons).nverts;
    params.polys = (*polygons).polys;
    params.polyAreas = (*polygons).areas;
    params.polyFlags = (*polygons).flags;
    params.polyCount = (*polygons).npolys;
    params.nvp = (*polygons).nvp;
    params.detailMeshes = (*detail).meshes;
    params.detailVerts = (*detail).verts;
    params.detailVertsCount = (*detail).nverts;
    params.detailTris = (*detail).tris;
    params.detailTriCount = (*detail).ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, (*polygons).bmin);
    rcVcopy(params.bmax, (*polygons).bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("navmesh bake: could not make the Detour mesh data");
        return {};
    }
    NavMeshTileData tile;
    // Detour allocated the block, so it is copied out and then released with dtFree, not delete.
    tile.bytes.assign(data, data + dataSize);
    dtFree(data);
    // These are the grid's bounds, so the top includes the agent height added as headroom.
    tile.boundsMin = Vec3(config.bmin[0], config.bmin[1], config.bmin[2]);
    tile.boundsMax = Vec3(config.bmax[0], config.bmax[1], config.bmax[2]);
    return tile;
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Load(const NavMeshTileData& tile) {
    if (tile.bytes.empty()) {
        Log::Error("navmesh: no tile data to load");
        return nullptr;
    }
    // Detour keeps (and frees) its own copy of the tile.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.bytes.size()), DT_ALLOC_PERM));
    if (!data) {
        Log::Error("navmesh: out of memory for the Detour mesh");
        return nullptr;
    }
    std::copy(tile.bytes.begin(), tile.bytes.end(), data);
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh once init succeeds. Until then it still
    // belongs to this function, which is why this branch frees both.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(tile.bytes.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        Log::Error("navmesh: could not load the Detour mesh");
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 4096 is the most search nodes one query may use. On failure only the query and mesh are
    // freed, since the mesh now owns the tile block and releases it itself.
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        Log::Error("navmesh: could not make the mesh query");
        return nullptr;
    }
    return std::make_unique<NavMeshData>(mesh, query, tile.boundsMin, tile.boundsMax);
}

}  // namespace engine
