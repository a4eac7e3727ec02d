// Nearest-point queries on a baked mesh.
#include "engine/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Answers nearest-point questions on a Detour mesh it owns together with the query object.
// SamplePosition and Nearest both search through FindInBox, which asks Detour for the nearest
// polygon in a box; the first keeps only a hit within its distance, the second widens the box
// until the hit is sure.
NavMeshData::NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, Vec3 boundsMin, Vec3 boundsMax)
    : navMesh(mesh), navQuery(query), lowCorner(boundsMin), highCorner(boundsMax) {
    queryFilter.setIncludeFlags(0xffff);
    queryFilter.setExcludeFlags(0);
}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(navQuery);
    dtFreeNavMesh(navMesh);
}

int NavMeshData::PolygonCount() const {
    int count = 0;
    const dtNavMesh& constMesh = *navMesh;
    for (int i = 0; i < navMesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = constMesh.getTile(i); tile && tile->header)
            count += tile->header->polyCount;
    return count;
}

bool NavMeshData::FindInBox(Vec3 point, Vec3 halfExtents, Vec3& nearest, dtPolyRef& polygon) const {
    float found[3];
    polygon = 0;
    const dtStatus status = navQuery->findNearestPoly(&point.x, &halfExtents.x, &queryFilter, &polygon, found);
    // Detour reports success with polygon 0 when the box holds none, so the status alone is not
    // enough.
    if (dtStatusFailed(status) || polygon == 0)
        return false;
    nearest = {found[0], found[1], found[2]};
    return true;
}

bool NavMeshData::SamplePosition(Vec3 point, float maxDistance, Vec3& nearest, dtPolyRef* polygon) const {
    if (!(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    dtPolyRef ref = 0;
    Vec3 candidate;
    // The box's corners lie outside the sphere: with maxDistance 1, a hit offset by 0.9 on two
    // axes is about 1.27 away and is refused.
    if (!FindInBox(point, Vec3(maxDistance), candidate, ref) || glm::distance(candidate, point) > maxDistance)
        return false;
    nearest = candidate;
    if (polygon)
        *polygon = ref;
    return true;
}

bool NavMeshData::Nearest(Vec3 point, Vec3& nearest, dtPolyRef& polygon) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    const Vec3 span = highCorner - lowCorner;
    // Half extents this long cover the mesh's bounds from wherever the point is. Bounds 100 long
    // on their longest side and a point 10 from their centre give 110, so the boxes tried are 1,
    // 4, 16, 64 and 110.
    const float whole = std::max({span.x, span.y, span.z}) + glm::length(point - (lowCorner + highCorner) * 0.5f);
    // A polygon is a candidate when its bounds meet the box, so its nearest point may lie far
    // outside it; only a point within the box's reach is sure to be the nearest.
    for (float reach = 1.f;; reach *= 4) {
        const float clamped = std::min(reach, whole);
        const bool last = clamped >= whole;
        if (FindInBox(point, Vec3(clamped, clamped * 2, clamped), nearest, polygon) &&
            (last || glm::distance(nearest, point) <= clamped))
            return true;
        if (last)
            return false;
    }
}

}  // namespace engine
