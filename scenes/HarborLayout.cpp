// The Harbor's plan. A main quay runs along the south with a row of warehouses, a road and an
// apron of containers and a boat yard; a container terminal fills the west side with its quay
// cranes over the west basin; a fishing pier (boats on cradles, fish sheds, a lighthouse) and a
// crane pier reach north into the water. Invisible walls stand just off every quay edge, so the
// water is never reachable, and the bots' mesh covers the quays alone.
#include "scenes/HarborLayout.h"
#include "scenes/PropMeshes.h"

#include "scenes/ArenaNavigation.h"
#include "scenes/ArenaRandom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace scenes {
namespace {

using engine::Vec3;
using engine::Vec4;

constexpr std::array<LandRect, 4> kLand{{
    {-110, 110, -110, -40},  // main quay
    {-110, -50, -40, 110},   // container terminal
    {-11, 11, -40, 76},      // fishing pier
    {52, 80, -40, 76},       // crane pier
}};

constexpr float kWallHeight = 5;
constexpr float kWallThickness = 2;

// One straight quay edge over the water: along x (at z = line) or along z (at x = line), from
// `from` to `to`, the land lying towards `landSide` (+1 or -1) of the line.
struct WaterEdge {
    bool alongX;
    float line, from, to;
    float landSide;

    Vec3 At(float t, float inland) const {
        const float across = line + landSide * inland;
        return alongX ? Vec3(t, 0, across) : Vec3(across, 0, t);
    }
    float Yaw() const { return alongX ? 0.f : 90.f; }
};

constexpr std::array<WaterEdge, 10> kEdges{{
    {true, -40, -50, -11, -1},
    {true, -40, 11, 52, -1},
    {true, -40, 80, 110, -1},
    {false, -50, -40, 110, -1},
    {false, -11, -40, 76, 1},
    {false, 11, -40, 76, -1},
    {true, 76, -11, 11, -1},
    {false, 52, -40, 76, 1},
    {false, 80, -40, 76, -1},
    {true, 76, 52, 80, -1},
}};

// The invisible walls one unit out over the water; their ends overlap at every corner.
struct WallLine {
    bool alongX;
    float line, from, to;
};

constexpr std::array<WallLine, 10> kWaterWalls{{
    {true, -39, -50, -11},
    {true, -39, 11, 52},
    {true, -39, 80, 112},
    {false, -49, -40, 112},
    {false, -12, -40, 78},
    {false, 12, -40, 78},
    {true, 77, -13, 13},
    {false, 51, -40, 78},
    {false, 81, -40, 78},
    {true, 77, 50, 82},
}};

const Vec4 kConcrete{0.66f, 0.65f, 0.62f, 1};
const Vec4 kAsphalt{0.3f, 0.31f, 0.33f, 1};
const Vec4 kBoundaryColour{0.62f, 0.58f, 0.54f, 1};
const std::array<Vec4, 7> kContainerColours{{
    {0.78f, 0.2f, 0.15f, 1},
    {0.15f, 0.35f, 0.7f, 1},
    {0.2f, 0.58f, 0.32f, 1},
    {0.95f, 0.58f, 0.15f, 1},
    {0.6f, 0.62f, 0.66f, 1},
    {0.12f, 0.58f, 0.62f, 1},
    {0.55f, 0.16f, 0.2f, 1},
}};
const std::array<Vec4, 5> kHullColours{{
    {0.15f, 0.35f, 0.65f, 1},
    {0.8f, 0.22f, 0.16f, 1},
    {0.2f, 0.55f, 0.4f, 1},
    {0.95f, 0.95f, 0.92f, 1},
    {0.95f, 0.7f, 0.15f, 1},
}};
const std::array<Vec3, 6> kSpawnPoints{{
    {0, 0.1f, -50},
    {-33, 0.1f, -44},
    {32, 0.1f, -44},
    {0, 0.1f, 30},
    {-57, 0.1f, 44},
    {68, 0.1f, 60},
}};

// Fills the plan, keeping small props out of the footprints of the big ones and off the water.
class Planner {
public:
    ArenaPlan plan;
    ArenaRandom random{0x4A7B0125ULL};

    // A prop that small things keep out of (its footprint, a little widened, is taken).
    void Big(PropKind kind, float x, float z, float yaw, Vec4 tint = Vec4(1)) {
        const PropPlacement placement{kind, {x, 0, z}, yaw, tint};
        plan.props.push_back(placement);
        const engine::NavMeshBox box = FootprintOf(placement);
        const Vec3 half = box.size * 0.5f;
        const Vec3 axisX = box.rotation * Vec3(half.x, 0, 0);
        const Vec3 axisZ = box.rotation * Vec3(0, 0, half.z);
        const float extentX = std::abs(axisX.x) + std::abs(axisZ.x) + 0.4f;
        const float extentZ = std::abs(axisX.z) + std::abs(axisZ.z) + 0.4f;
        taken.push_back(
            {box.center.x - extentX, box.center.x + extentX, box.center.z - extentZ, box.center.z + extentZ});
    }

    bool Free(float x, float z, float margin = 1.5f) const { return HarborLayout::IsLand(x, z, margin) && Clear(x, z); }

    // Outside every big prop's footprint and clear of the spawn points.
    bool Clear(float x, float z) const {
        for (const LandRect& box : taken)
            if (box.Contains(x, z))
                return false;
        for (const Vec3& spawn : kSpawnPoints)
            if (std::abs(spawn.x - x) < 3 && std::abs(spawn.z - z) < 3)
                return false;
        return true;
    }

    // A small prop at (x, z) turned at random, unless the place is taken.
    bool Small(PropKind kind, float x, float z, Vec4 tint = Vec4(1)) {
        if (!Free(x, z))
            return false;
        plan.props.push_back({kind, {x, 0, z}, random.Range(0, 360), tint});
        return true;
    }

    // A vehicle or a bigger loose thing at (x, z) facing `yaw`, unless the place is taken.
    bool Placed(PropKind kind, float x, float z, float yaw, Vec4 tint = Vec4(1)) {
        if (!Free(x, z, 2.5f))
            return false;
        Big(kind, x, z, yaw, tint);
        return true;
    }

    // Loose harbour things: mostly crates, barrels and dock workers, a third of level 2.
    void Loose(float x, float z) {
        if (random.Next01() < 0.7f) {
            const PropKind kinds[] = {PropKind::Crate,  PropKind::Crate,  PropKind::Barrel,      PropKind::Barrel,
                                      PropKind::Worker, PropKind::Worker, PropKind::TrafficCone, PropKind::Person};
            const PropKind kind = kinds[random.Pick(8)];
            Small(kind, x, z, kind == PropKind::Barrel ? BarrelColour() : Vec4(1));
        } else {
            const PropKind kinds[] = {PropKind::BigCrate, PropKind::Buoy, PropKind::BigCrate, PropKind::Bench,
                                      PropKind::Bike};
            Small(kinds[random.Pick(5)], x, z);
        }
    }

    void Scatter(const LandRect& area, int count) {
        for (int i = 0; i < count; ++i)
            Loose(random.Range(area.minX, area.maxX), random.Range(area.minZ, area.maxZ));
    }

    void ScatterForklifts(const LandRect& area, int count) {
        for (int i = 0; i < count; ++i)
            Placed(PropKind::Forklift, random.Range(area.minX, area.maxX), random.Range(area.minZ, area.maxZ),
                   static_cast<float>(90 * random.Pick(4)));
    }

    Vec4 ContainerColour() { return kContainerColours[random.Pick(static_cast<int>(kContainerColours.size()))]; }
    Vec4 HullColour() { return kHullColours[random.Pick(static_cast<int>(kHullColours.size()))]; }
    Vec4 BarrelColour() { return kContainerColours[random.Pick(4)]; }

private:
    std::vector<LandRect> taken;
};

Vec3 CentreOf(const LandRect& r) {
    return {(r.minX + r.maxX) / 2, 0, (r.minZ + r.maxZ) / 2};
}

void AddGroundAndWater(ArenaPlan& plan) {
    for (const LandRect& r : kLand) {
        const Vec3 centre = CentreOf(r);
        const engine::Vec2 size{r.maxX - r.minX, r.maxZ - r.minZ};
        plan.ground.push_back({centre, size, kConcrete});
        plan.walkable.push_back({centre - Vec3(0, 0.5f, 0), {size.x, 1, size.y}});
        // The quay's concrete face down to the water, just under its surface.
        plan.decor.push_back(
            {"Quay", PropMesh::Box, centre - Vec3(0, 1.6f, 0), {size.x, 1.58f, size.y}, 0, {0.5f, 0.5f, 0.48f, 1}});
    }
    plan.flats.push_back({"Water", {0, 0, 0}, {900, 900}, {0.14f, 0.42f, 0.6f, 1}, HarborLayout::kWaterLevel});
    // Land behind the boundary walls, so that the harbour lies on a coast, not on an island.
    const Vec4 hinterland{0.5f, 0.56f, 0.46f, 1};
    plan.flats.push_back({"Hinterland", {0, 0, -262}, {900, 300}, hinterland, 0});
    plan.flats.push_back({"Hinterland", {-262, 0, 188}, {300, 600}, hinterland, 0});
}

void AddWalls(ArenaPlan& plan) {
    const float half = HarborLayout::kHalfSize;
    const float outside = half + kWallThickness / 2;
    const WallPiece boundary[] = {
        {{0, 0, -outside}, {2 * half + 2 * kWallThickness, kWallHeight, kWallThickness}, kBoundaryColour},
        {{-outside, 0, 0}, {kWallThickness, kWallHeight, 2 * half + 2 * kWallThickness}, kBoundaryColour},
        {{-81, 0, outside}, {62, kWallHeight, kWallThickness}, kBoundaryColour},  // x -112 .. -50
        {{outside, 0, -76}, {kWallThickness, kWallHeight, 72}, kBoundaryColour},  // z -112 .. -40
    };
    for (const WallPiece& wall : boundary)
        plan.walls.push_back(wall);
    for (const WallLine& line : kWaterWalls) {
        const float middle = (line.from + line.to) / 2;
        const float length = line.to - line.from;
        const Vec3 centre = line.alongX ? Vec3(middle, 0, line.line) : Vec3(line.line, 0, middle);
        const Vec3 size =
            line.alongX ? Vec3(length, kWallHeight, kWallThickness) : Vec3(kWallThickness, kWallHeight, length);
        plan.walls.push_back({centre, size, Vec4(1), false});
    }
    for (const WallPiece& wall : plan.walls)
        plan.obstacles.push_back(ObstacleOf(wall));
}

void AddFlats(ArenaPlan& plan) {
    plan.flats.push_back({"Road", {0, 0, -72}, {220, 10}, kAsphalt, 0.01f});
    plan.flats.push_back({"Road", {-80, 0, 21.5f}, {10, 177}, kAsphalt, 0.01f});
    plan.flats.push_back({"Road", {0, 0, -3.5f}, {6, 127}, kAsphalt, 0.01f});
    plan.flats.push_back({"Road", {63, 0, -2.5f}, {6, 129}, kAsphalt, 0.01f});
    const Vec4 yard{0.58f, 0.57f, 0.55f, 1};
    plan.flats.push_back({"Yard", {-97.5f, 0, 21}, {23, 118}, yard, 0.005f});
    plan.flats.push_back({"Yard", {60, 0, -53}, {32, 20}, yard, 0.005f});
    // Crane rails along the quays the cranes work.
    const Vec4 rail{0.25f, 0.24f, 0.23f, 1};
    for (float x : {-60.f, -52.f})
        plan.flats.push_back({"Rail", {x, 0, 35}, {0.4f, 150}, rail, 0.015f});
    for (float x : {72.f, 80.f - 0.4f})
        plan.flats.push_back({"Rail", {x, 0, 18}, {0.4f, 116}, rail, 0.015f});
    // A yellow kerb on every quay edge: where the tornado stops.
    for (const WaterEdge& edge : kEdges) {
        const float middle = (edge.from + edge.to) / 2;
        const float length = edge.to - edge.from;
        const Vec3 centre = edge.At(middle, 0.3f);
        const Vec3 size = edge.alongX ? Vec3(length, 0.25f, 0.6f) : Vec3(0.6f, 0.25f, length);
        plan.decor.push_back({"Kerb", PropMesh::Box, centre, size, 0, {0.92f, 0.76f, 0.2f, 1}});
    }
}

// Ships moored in the basins: scenery on the water that no one can take.
void AddMooredShips(Planner& p) {
    struct Ship {
        float x, z, yaw, scale;
    };
    const Ship ships[] = {
        {-41, 20, 0, 3}, {-41, -18, 180, 2.6f}, {95, 38, 0, 3},     {95, -12, 180, 3}, {17, 0, 0, 1},
        {17, 14, 0, 1},  {38, 40, 180, 2.2f},   {-17, 50, 0, 1.2f}, {-17, 8, 180, 1},  {17, 52, 180, 1.1f},
    };
    for (const Ship& ship : ships) {
        const float draught = 1.1f * ship.scale;  // the hull's lower part and the cradle under water
        p.plan.decor.push_back({"Moored ship",
                                PropMesh::Boat,
                                {ship.x, HarborLayout::kWaterLevel - draught, ship.z},
                                Vec3(ship.scale),
                                ship.yaw,
                                p.HullColour()});
    }
}

void AddBuildings(Planner& p) {
    for (float x : {-92.f, -64.f, -36.f, -8.f, 20.f, 48.f, 76.f}) {
        p.Big(PropKind::Warehouse, x, -97, 0);
        // Boxes waiting at the doors, along the front.
        for (float side : {-7.f, 7.f})
            p.Big(PropKind::Container, x + side, -86.5f, 90, p.ContainerColour());
    }
    p.Big(PropKind::Warehouse, -97.5f, -54, 0);
    p.Big(PropKind::Warehouse, -97, 96, 90);
    p.Big(PropKind::Warehouse, -65, 96, 90);
    // Fish sheds and harbour offices.
    for (float z : {-30.f, -18.f, 20.f, 30.f, 66.f})
        p.Big(PropKind::House, 7, z, 270);
    p.Big(PropKind::House, 100, -84, 0);
    p.Big(PropKind::House, -66, -32, 90);
    p.Big(PropKind::House, -8, -60, 0);
    for (float z : {-20.f, 20.f, 60.f})
        p.Big(PropKind::Crane, -56, z, 90);
    for (float z : {-12.f, 38.f})
        p.Big(PropKind::Crane, 76, z, 90);
    p.Big(PropKind::Lighthouse, 0, 68, 0);
    p.Big(PropKind::Lighthouse, 57, 68, 0);
}

void AddContainerSlot(Planner& p, float x, float z, float stackChance) {
    const float r = p.random.Next01();
    if (r < stackChance) {
        p.Big(PropKind::ContainerStack, x, z, p.random.Next01() < 0.5f ? 0.f : 180.f);
    } else if (r < stackChance + 0.25f) {
        p.Big(PropKind::Container, x - 1.24f, z, 0, p.ContainerColour());
        p.Big(PropKind::Container, x + 1.24f, z, 180, p.ContainerColour());
    } else {
        p.Big(PropKind::Container, x, z, 0, p.ContainerColour());
    }
}

void AddContainers(Planner& p) {
    // The terminal's stacking yard: three columns of slots with aisles between.
    for (float x : {-103.f, -95.f, -88.5f})
        for (int row = 0; row < 14; ++row)
            AddContainerSlot(p, x, -34 + 8 * static_cast<float>(row), 0.62f);
    // Single boxes waiting between the terminal's cranes.
    for (float z : {-8.f, 0.f, 8.f, 32.f, 40.f, 48.f, 72.f})
        AddContainerSlot(p, -66, z, 0.2f);
    for (float z : {-8.f, 0.f, 8.f, 32.f})
        AddContainerSlot(p, -60.5f, z, 0.5f);
    // The main quay's apron: boxes west of the fishing pier, stacks east of it.
    for (float z : {-58.f, -49.f})
        for (float x = -45; x <= -23; x += 3.2f)
            p.Big(PropKind::Container, x, z, 0, p.ContainerColour());
    for (float z : {-58.f, -49.f})
        for (float x : {24.5f, 30.f, 35.5f, 41.f})
            p.Big(PropKind::ContainerStack, x, z, 0);
    // The crane pier: a column by its west edge, another between the cranes, boxes under them.
    for (int row = 0; row < 12; ++row)
        AddContainerSlot(p, 56.5f, -34 + 8 * static_cast<float>(row), 0.7f);
    for (float z : {-34.f, -26.f, -2.f, 6.f, 14.f, 22.f}) {
        AddContainerSlot(p, 69, z, 0.6f);
        p.Big(PropKind::Container, 75.5f, z, 0, p.ContainerColour());
    }
}

void AddBoats(Planner& p) {
    for (int i = 0; i < 9; ++i) {
        const float z = -30 + 11 * static_cast<float>(i);
        p.Big(PropKind::Boat, -7, z, 0, p.HullColour());
        p.Placed(PropKind::Dinghy, -7, z + 5.5f, 0, p.HullColour());
    }
    for (float z : {-2.f, 10.f, 44.f, 54.f})
        p.Big(PropKind::Boat, 7, z, 180, p.HullColour());
    // The boat yard on the main quay's east end.
    for (float z : {-60.f, -53.f, -46.f})
        for (float x : {89.f, 100.f}) {
            p.Big(PropKind::Boat, x, z, 90, p.HullColour());
            p.Placed(PropKind::Dinghy, x, z + 3.5f, 90, p.HullColour());
        }
    // A second boat yard on the main quay's west end.
    for (float z : {-60.f, -53.f, -46.f})
        for (float x : {-68.f, -57.f}) {
            p.Big(PropKind::Boat, x, z, 90, p.HullColour());
            p.Placed(PropKind::Dinghy, x, z + 3.5f, 90, p.HullColour());
        }
    p.Big(PropKind::Kiosk, -5, 64.5f, 0);
    p.Big(PropKind::Kiosk, 68.5f, 52, 0);
    p.Big(PropKind::Kiosk, -88, -44, 0);
    p.Big(PropKind::Kiosk, 12, -52, 0);
    p.Big(PropKind::Kiosk, -50, -84, 0);
    p.Big(PropKind::Kiosk, 62, -84, 0);
    p.Big(PropKind::Kiosk, -72, 80, 90);
}

// Traffic, lamps and kerbside things along one road: along x (at z = line) or along z.
void AddRoad(Planner& p, bool alongX, float line, float from, float to, float halfWidth, bool buses) {
    const auto at = [&](float t, float across) {
        return alongX ? Vec3(t, 0, line + across) : Vec3(line + across, 0, t);
    };
    const float yawAlong = alongX ? 90.f : 0.f;
    for (float t = from + 3; t < to - 3; t += 2.6f) {
        for (float side : {-1.f, 1.f}) {
            if (p.random.Next01() < 0.5f) {
                const Vec3 where = at(t + p.random.Range(-0.6f, 0.6f), side * (halfWidth + 1.3f));
                p.Loose(where.x, where.z);
            }
        }
    }
    int slot = 0;
    for (float t = from + 6; t < to - 6; t += 7.f, ++slot) {
        if (slot % 2 == 0) {
            const Vec3 lamp = at(t, (slot % 4 == 0 ? 1.f : -1.f) * (halfWidth + 0.4f));
            p.Placed(PropKind::LampPost, lamp.x, lamp.z, alongX ? (slot % 4 == 0 ? 270.f : 90.f) : 0.f);
        }
        const float r = p.random.Next01();
        PropKind kind = r < 0.35f   ? PropKind::Car
                        : r < 0.6f  ? PropKind::Forklift
                        : r < 0.85f ? PropKind::Van
                                    : PropKind::Bus;
        if (kind == PropKind::Bus && !buses)
            kind = PropKind::Van;
        const float lane = p.random.Next01() < 0.5f ? -1.f : 1.f;
        const Vec3 where = at(t, lane * halfWidth * 0.45f);
        if (p.random.Next01() < 0.85f)
            p.Placed(kind, where.x, where.z, lane > 0 ? yawAlong : yawAlong + 180);
    }
}

void AddRoads(Planner& p) {
    AddRoad(p, true, -72, -110, 110, 5, true);
    AddRoad(p, false, -80, -67, 110, 5, true);
    AddRoad(p, false, 0, -67, 60, 3, false);
    AddRoad(p, false, 63, -67, 62, 3, false);
}

// Bollards all along every quay edge, with ropes' worth of clutter beside them.
void AddQuayEdges(Planner& p) {
    for (const WaterEdge& edge : kEdges) {
        for (float t = edge.from + 2; t < edge.to - 1; t += 4) {
            const Vec3 bollard = edge.At(t, 1.3f);
            if (p.Clear(bollard.x, bollard.z))
                p.plan.props.push_back({PropKind::Bollard, bollard, edge.Yaw()});
            if (p.random.Next01() < 0.5f) {
                const Vec3 beside = edge.At(t + 2.5f, 2.6f + p.random.Range(0, 1.5f));
                p.Loose(beside.x, beside.z);
            }
        }
    }
}

void AddClutter(Planner& p) {
    struct Area {
        LandRect area;
        int loose;
        int forklifts;
    };
    const Area areas[] = {
        {{-108, 108, -89, -78}, 360, 12},  // between the warehouses and the road
        {{-108, 108, -66, -42}, 400, 10},  // the main quay's apron
        {{-108, -52, -38, 82}, 620, 22},   // the terminal
        {{-108, -52, 82, 108}, 100, 4},    // behind the terminal's warehouses
        {{-10, 10, -38, 75}, 300, 4},      // the fishing pier
        {{53, 79, -38, 75}, 330, 10},      // the crane pier
    };
    for (const Area& a : areas) {
        p.ScatterForklifts(a.area, 2 * a.forklifts);
        p.Scatter(a.area, a.loose);
    }
    // Parked cars and vans outside the warehouses.
    for (float x = -100; x < 100; x += 9)
        if (p.random.Next01() < 0.5f)
            p.Placed(p.random.Next01() < 0.6f ? PropKind::Car : PropKind::Van, x, -84, 0, Vec4(1));
    // A row of trees along the back fence, behind the warehouses.
    for (float x = -106; x < 107; x += 6)
        p.Placed(PropKind::Tree, x + p.random.Range(-1, 1), -107.2f, p.random.Range(0, 360));
    // The car park by the crane pier, its lane kept clear.
    for (float z : {-60.f, -53.f, -46.f})
        for (float x = 46; x < 76; x += 3.2f)
            if (std::abs(x - 63) > 5 && p.random.Next01() < 0.8f)
                p.Placed(p.random.Next01() < 0.6f ? PropKind::Car : PropKind::Van, x, z, 0);
}

}  // namespace

std::span<const LandRect> HarborLayout::Land() {
    return kLand;
}

bool HarborLayout::IsLand(float x, float z, float margin) {
    // Quays meet at seams: a point is `margin` inside the land when the square around it is.
    const auto onQuay = [](float px, float pz) {
        return std::any_of(kLand.begin(), kLand.end(), [&](const LandRect& r) { return r.Contains(px, pz); });
    };
    for (float dx : {-margin, 0.f, margin})
        for (float dz : {-margin, 0.f, margin})
            if (!onQuay(x + dx, z + dz))
                return false;
    return true;
}

ArenaPlan HarborLayout::Generate() {
    Planner p;
    AddGroundAndWater(p.plan);
    AddWalls(p.plan);
    AddFlats(p.plan);
    AddMooredShips(p);
    AddBuildings(p);
    AddContainers(p);
    AddBoats(p);
    AddRoads(p);
    AddQuayEdges(p);
    AddClutter(p);
    for (const Vec3& spawn : kSpawnPoints)
        p.plan.spawnPoints.push_back(spawn);
    return std::move(p.plan);
}

}  // namespace scenes
