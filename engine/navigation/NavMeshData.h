// A baked navigation mesh ready for queries: the Detour mesh, a query object and the filter
// every query of the engine uses.
#pragma once

#include "engine/core/Math.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

class NavMeshData {
public:
    // Takes ownership of both.
    NavMeshData(dtNavMesh* mesh, dtNavMeshQuery* query, Vec3 boundsMin, Vec3 boundsMax);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // The nearest mesh point within maxDistance of `point` (world units, a sphere).
    bool SamplePosition(Vec3 point, float maxDistance, Vec3& nearest, dtPolyRef* polygon = nullptr) const;
    // The nearest mesh point however far: searches ever wider boxes up to the whole mesh.
    bool Nearest(Vec3 point, Vec3& nearest, dtPolyRef& polygon) const;

    dtNavMesh& mesh() const { return *navMesh; }
    dtNavMeshQuery& query() const { return *navQuery; }
    const dtQueryFilter& filter() const { return queryFilter; }
    int PolygonCount() const;
    Vec3 boundsMin() const { return lowCorner; }
    Vec3 boundsMax() const { return highCorner; }

private:
    bool FindInBox(Vec3 point, Vec3 halfExtents, Vec3& nearest, dtPolyRef& polygon) const;

    dtNavMesh* navMesh;
    dtNavMeshQuery* navQuery;
    dtQueryFilter queryFilter;
    Vec3 lowCorner;
    Vec3 highCorner;
};

}  // namespace engine
