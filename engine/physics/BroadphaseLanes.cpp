// Writing and copying grid lanes.
#include "engine/physics/BroadphaseLanes.h"

namespace engine {

// Spreads one entry over the per-field arrays at index lane; CopyLane reuses it for everything but
// the box, whose columns it copies itself.
void BroadphaseLanes::Write(int lane, const Aabb& b, std::int32_t cellX, std::int32_t cellZ, std::int32_t item,
                            std::uint32_t itemTag, const OrientedBox* box) {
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
    isBox[lane] = box ? -1 : 0;
    // Without a box, the box columns keep what the lane held before, so they mean something only
    // where isBox is non-zero.
    if (!box)
        return;
    for (int j = 0; j < 3; ++j) {
        boxCentre[j][lane] = box->center[j];
        boxHalf[j][lane] = box->halfExtents[j];
        // Component j of axis k: the y of axis 2 lands in column 7.
        for (int k = 0; k < 3; ++k)
            boxAxis[k * 3 + j][lane] = box->axes[k][j];
    }
}

void BroadphaseLanes::CopyLane(int to, const BroadphaseLanes& from, int lane) {
    Write(to, from.BoundsOf(lane), from.firstX[lane], from.firstZ[lane], from.id[lane], from.tag[lane], nullptr);
    // Has to follow Write, which got no box and so cleared the flag.
    isBox[to] = from.isBox[lane];
    for (int j = 0; j < 3; ++j) {
        boxCentre[j][to] = from.boxCentre[j][lane];
        boxHalf[j][to] = from.boxHalf[j][lane];
    }
    for (int k = 0; k < 9; ++k)
        boxAxis[k][to] = from.boxAxis[k][lane];
}

}  // namespace engine
