// The tile's layout is Detour's: the header, then vertices, polygons, links, detail meshes,
// detail vertices, detail triangles, bounding-volume nodes and off-mesh connections, each section
// padded to 4 bytes. Every count and index that Detour follows is checked against the sections.
#include "engine/navigation/NavMeshTileCheck.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr float kFarthest = 1e6f;

std::int64_t Align4(std::int64_t size) {
    return (size + 3) & ~std::int64_t{3};
}

// A copy of the record at `offset`: the bytes need not be aligned for the type.
template <typename T>
T At(const std::vector<unsigned char>& bytes, std::int64_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

std::string NavMeshTileCheck::Problem(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < sizeof(dtMeshHeader))
        return "shorter than a tile header";
    const auto header = At<dtMeshHeader>(bytes, 0);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        return "not a Detour tile of this version";
    // The bake makes one tile, without off-mesh connections; Detour needs room for one link.
    if (header.polyCount < 1 || header.vertCount < 3 || header.maxLinkCount < 1 || header.detailVertCount < 0 ||
        header.detailTriCount < 0 || header.bvNodeCount < 0 || header.offMeshConCount != 0 ||
        header.offMeshBase != header.polyCount || header.detailMeshCount != header.polyCount ||
        header.polyCount > (1 << 20) || header.vertCount > 0xffff)
        return "counts this bake does not make";
    // An arena is a few hundred metres across; within a million every distance Detour squares
    // stays finite.
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(header.bmin[axis]) <= kFarthest) || !(std::fabs(header.bmax[axis]) <= kFarthest) ||
            !(header.bmin[axis] <= header.bmax[axis]))
            return "bounds that are not a box";
    // Detour divides by the tile's width and depth, and quantises positions in the bounds to 16 bits.
    if (!(header.bmax[0] > header.bmin[0]) || !(header.bmax[2] > header.bmin[2]) ||
        !std::isfinite(header.bvQuantFactor) || !(header.bvQuantFactor > 0))
        return "bounds or a quantisation Detour cannot work with";
    for (int axis = 0; axis < 3; ++axis)
        if ((header.bmax[axis] - header.bmin[axis]) * header.bvQuantFactor > 65535.f)
            return "bounds or a quantisation Detour cannot work with";

    const std::int64_t verts = Align4(sizeof(dtMeshHeader));
    const std::int64_t polys = verts + Align4(std::int64_t{12} * header.vertCount);
    const std::int64_t links = polys + Align4(std::int64_t{sizeof(dtPoly)} * header.polyCount);
    const std::int64_t detailMeshes = links + Align4(std::int64_t{sizeof(dtLink)} * header.maxLinkCount);
    const std::int64_t detailVerts = detailMeshes + Align4(std::int64_t{sizeof(dtPolyDetail)} * header.detailMeshCount);
    const std::int64_t detailTris = detailVerts + Align4(std::int64_t{12} * header.detailVertCount);
    const std::int64_t bvNodes = detailTris + Align4(std::int64_t{4} * header.detailTriCount);
    const std::int64_t end = bvNodes + Align4(std::int64_t{sizeof(dtBVNode)} * header.bvNodeCount);
    if (end != static_cast<std::int64_t>(bytes.size()))
        return "a size that does not match its counts";

    // Vertices lie in the tile's box, give or take its size: Detour finds no nearest point among
    // distances that are not numbers.
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis)
        reach = std::max(reach, header.bmax[axis] - header.bmin[axis]);
    const auto inReach = [&](std::int64_t offset, int count) {
        for (int v = 0; v < count; ++v) {
            const auto point = At<std::array<float, 3>>(bytes, offset + std::int64_t{12} * v);
            for (int axis = 0; axis < 3; ++axis)
                if (!(point[axis] >= header.bmin[axis] - reach && point[axis] <= header.bmax[axis] + reach))
                    return false;
        }
        return true;
    };
    if (!inReach(verts, header.vertCount) || !inReach(detailVerts, header.detailVertCount))
        return "a vertex far outside the tile";

    for (int i = 0; i < header.polyCount; ++i) {
        const auto poly = At<dtPoly>(bytes, polys + std::int64_t{sizeof(dtPoly)} * i);
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "a polygon this bake does not make";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= header.vertCount)
                return "a polygon corner past the vertices";
            if (poly.neis[k] != 0 && !(poly.neis[k] & DT_EXT_LINK) && poly.neis[k] > header.polyCount)
                return "a polygon neighbour past the polygons";
        }
        const auto detail = At<dtPolyDetail>(bytes, detailMeshes + std::int64_t{sizeof(dtPolyDetail)} * i);
        if (std::int64_t{detail.vertBase} + detail.vertCount > header.detailVertCount ||
            std::int64_t{detail.triBase} + detail.triCount > header.detailTriCount)
            return "a detail mesh past the detail vertices or triangles";
        // Detour's nearest point on a polygon walks the edges of its outline (the triangle edges
        // flagged as boundary) and has no answer without one.
        bool outlined = false;
        for (int t = 0; t < detail.triCount; ++t) {
            const std::int64_t triangle = detailTris + 4 * (std::int64_t{detail.triBase} + t);
            for (int k = 0; k < 3; ++k) {
                if (bytes[triangle + k] >= poly.vertCount + detail.vertCount)
                    return "a detail triangle corner past its vertices";
                outlined = outlined || (dtGetDetailTriEdgeFlags(bytes[triangle + 3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
            }
        }
        if (!outlined)
            return "a polygon without an outline in its detail mesh";
    }
    for (int i = 0; i < header.bvNodeCount; ++i) {
        const auto node = At<dtBVNode>(bytes, bvNodes + std::int64_t{sizeof(dtBVNode)} * i);
        // A leaf names a polygon; an inner node skips its subtree, which must end within the tree.
        if (node.i >= 0 ? node.i >= header.polyCount : i - std::int64_t{node.i} > header.bvNodeCount)
            return "a bounding-volume node past the tree";
    }
    return {};
}

}  // namespace engine
