// Writing and copying grid lanes.
#include "engine/physics/BroadphaseLanes.h"

namespace engine {

void BroadphaseLanes::Write(int lane, const Aabb& b, std::int32_t cellX, std::int32_t cellZ, std::int32_t item,
                            std::uint32_t itemTag) {
    minX[lane] = b.min.x;
    maxX[lane] = b.max.x;
    minY[lane] = b.min.y;
    maxY[lane] = b.max.y;
    minZ[lane] = b.min.z;
    maxZ[lane] = b.max.z;
    firstX[lane] = cellX;
    firstZ[lane] = cellZ;
    id[lane] = item;
    tag[lane] = itemTag;
}

void BroadphaseLanes::CopyLane(int to, const BroadphaseLanes& from, int lane) {
    Write(to, from.BoundsOf(lane), from.firstX[lane], from.firstZ[lane], from.id[lane], from.tag[lane]);
}

}  // namespace engine
