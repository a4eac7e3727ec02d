// The City's plan. Roads run every kBlockPitch units both ways; each block between them is a
// park, a residential block or a downtown block, chosen by its place so that the centre is tall
// and the edges are green.
#include "scenes/CityLayout.h"

#include "scenes/ArenaRandom.h"

#include <cmath>
#include <cstdint>

namespace scenes {
namespace {

const engine::Vec4 kParkColour{0.38f, 0.62f, 0.3f, 1};
constexpr float kWallHeight = 5;
constexpr float kWallThickness = 2;

enum class BlockStyle { Park, Residential, Downtown };

// Must stay in step with kHalfSize and kBlockPitch: 220 / 44 gives 5 gaps, hence 6 lines. Generate
// fills one block per gap, a 5 × 5 grid.
constexpr int kLines = 6;  // road lines at -110, -66, -22, 22, 66, 110

float LineAt(int index) {
    return -CityLayout::kHalfSize + static_cast<float>(index) * CityLayout::kBlockPitch;
}

// Takes block indices 0 to 4, with (2, 2) the centre. Of the ring around the centre, the four
// diagonal blocks have an even sum and join the downtown; the other four fall through to the park
// test. Block (1, 2) gives 5 % 4 = 1, a park, while (2, 1) gives 7 % 4 = 3 and stays residential.
// Over the grid this makes 5 downtown, 6 park and 14 residential blocks.
BlockStyle StyleOf(int bx, int bz) {
    const int ring = std::max(std::abs(bx - 2), std::abs(bz - 2));  // 0 centre .. 2 edge
    if (ring == 0 || (ring == 1 && (bx + bz) % 2 == 0))
        return BlockStyle::Downtown;
    if ((bx * 3 + bz) % 4 == 1)
        return BlockStyle::Park;
    return BlockStyle::Residential;
}

// The street lines at the edge run along the walls: what would stand beyond them is left out,
// since no tornado could ever reach it.
void Add(ArenaPlan& city, PropKind kind, float x, float z, float yaw) {
    // Only the prop's centre is tested, against 109.5. On the line at 110 the inner pavement at
    // 103.8 is kept and the outer one at 116.2 is dropped. Callers have drawn their random numbers
    // by then, so a dropped prop still uses up its draws.
    constexpr float kInside = CityLayout::kHalfSize - 0.5f;
    if (std::abs(x) > kInside || std::abs(z) > kInside)
        return;
    city.props.push_back({kind, {x, 0, z}, yaw});
}

// Street furniture along both sides of every road, and traffic on it.
void FillStreets(ArenaPlan& city, ArenaRandom& random) {
    // Repeated entries are weights: three of the ten are people and two are cones. The 10 passed
    // to Pick below has to match the length of this list.
    const PropKind sidewalk[] = {PropKind::TrafficCone, PropKind::Hydrant, PropKind::Bin,  PropKind::Person,
                                 PropKind::Person,      PropKind::Bench,   PropKind::Bike, PropKind::Mailbox,
                                 PropKind::TrafficCone, PropKind::Person};
    for (int line = 0; line < kLines; ++line) {
        const float c = LineAt(line);
        for (float t = -CityLayout::kHalfSize + 4; t < CityLayout::kHalfSize - 4; t += 2.6f) {
            for (int side : {-1, 1}) {
                // 5 + 1.2 puts the furniture 6.2 from the centre line, just outside the lamp posts
                // at 5.3.
                const float offset = side * (CityLayout::kRoadWidth / 2 + 1.2f);
                const PropKind kind = sidewalk[random.Pick(10)];
                // Shared by the prop on the road along x and the one on the road along z. At most
                // 0.6 either way against a step of 2.6, it leaves neighbours in a row at least 1.4
                // apart.
                const float jitter = random.Range(-0.6f, 0.6f);
                // Roads along x (constant z) and along z (constant x).
                if (random.Next01() < 0.55f)
                    Add(city, kind, t + jitter, c + offset, random.Range(0, 360));
                if (random.Next01() < 0.55f)
                    Add(city, sidewalk[random.Pick(10)], c + offset, t + jitter, random.Range(0, 360));
            }
            // Thins lamps and vehicles to about one step in seven, some 18 units apart: t moves on
            // by 26 tenths a step, and 26 shares no factor with 7. Comparing with 0 also works for
            // negative t, where % gives zero or a negative remainder.
            if (static_cast<int>(t * 10) % 7 == 0) {
                const float lane = random.Next01() < 0.5f ? -2.f : 2.f;
                Add(city, PropKind::LampPost, t, c + CityLayout::kRoadWidth / 2 + 0.3f, 0);
                Add(city, PropKind::LampPost, c - CityLayout::kRoadWidth / 2 - 0.3f, t, 90);
                const float r = random.Next01();
                // One draw split by thresholds: 60% cars, 25% vans, 15% buses.
                const PropKind vehicle = r < 0.6f ? PropKind::Car : r < 0.85f ? PropKind::Van : PropKind::Bus;
                if (std::abs(t - c) > 8)
                    Add(city, vehicle, t, c + lane, lane > 0 ? 90.f : 270.f);
            }
        }
    }
}

void FillPark(ArenaPlan& city, ArenaRandom& random, float cx, float cz) {
    // The pitch less half a road on either side: 44 - 10 = 34. The block thus ends 17 from its
    // centre, and offsets of up to 15 keep the centres of the park's props off the roads.
    const float side = CityLayout::kBlockPitch - CityLayout::kRoadWidth;
    city.flats.push_back({"Park", {cx, 0, cz}, {side, side}, kParkColour, 0.02f});
    for (int i = 0; i < 26; ++i)
        Add(city, PropKind::Tree, cx + random.Range(-15, 15), cz + random.Range(-15, 15), random.Range(0, 360));
    for (int i = 0; i < 14; ++i)
        Add(city, PropKind::Bench, cx + random.Range(-14, 14), cz + random.Range(-14, 14), random.Range(0, 360));
    for (int i = 0; i < 30; ++i) {
        const PropKind kind = i % 3 == 0 ? PropKind::Bin : PropKind::Person;
        Add(city, kind, cx + random.Range(-15, 15), cz + random.Range(-15, 15), random.Range(0, 360));
    }
    Add(city, PropKind::Kiosk, cx + random.Range(-6, 6), cz + random.Range(-6, 6), random.Range(0, 360));
}

void FillResidential(ArenaPlan& city, ArenaRandom& random, float cx, float cz) {
    // Four houses per side around a yard with trees, parked cars and bins.
    for (int i = 0; i < 4; ++i) {
        // Gives -12, -4, 4 and 12, so the houses stand 8 apart and symmetric about the block's
        // centre.
        const float along = -12 + 8 * static_cast<float>(i);
        Add(city, PropKind::House, cx + along, cz - 12, 180);
        Add(city, PropKind::House, cx + along, cz + 12, 0);
        Add(city, PropKind::Tree, cx + along + 3, cz + random.Range(-5, 5), random.Range(0, 360));
        Add(city, PropKind::Bin, cx + along + 2, cz - 8, 0);
        Add(city, PropKind::Mailbox, cx + along - 2, cz + 8, 0);
    }
    for (int i = 0; i < 4; ++i)
        Add(city, random.Next01() < 0.7f ? PropKind::Car : PropKind::Van, cx + random.Range(-12, 12),
            cz + random.Range(-3, 3), random.Next01() < 0.5f ? 90.f : 270.f);
    for (int i = 0; i < 6; ++i)
        Add(city, PropKind::Person, cx + random.Range(-14, 14), cz + random.Range(-4, 4), random.Range(0, 360));
    Add(city, PropKind::Kiosk, cx + random.Range(-10, 10), cz, 0);
}

// Buildings take the four corners, 8 from the centre both ways. People and cones keep to a strip 2
// either side of the middle, which runs between the two columns of buildings.
void FillDowntown(ArenaPlan& city, ArenaRandom& random, float cx, float cz) {
    Add(city, PropKind::Tower, cx - 8, cz - 8, 0);
    Add(city, PropKind::Block, cx + 8, cz - 8, 0);
    Add(city, PropKind::Block, cx - 8, cz + 8, 90);
    Add(city, random.Next01() < 0.5f ? PropKind::Tower : PropKind::Block, cx + 8, cz + 8, 0);
    for (int i = 0; i < 10; ++i)
        Add(city, random.Next01() < 0.5f ? PropKind::Person : PropKind::TrafficCone, cx + random.Range(-2, 2),
            cz + random.Range(-15, 15), 0);
    Add(city, PropKind::Kiosk, cx, cz, 0);
    Add(city, PropKind::Bus, cx + random.Range(-3, 3), cz - 15, 90);
}

// One square of ground, walls 5 high around it, and for the bots the ground minus a strip
// along the walls' inner faces.
void AddBounds(ArenaPlan& city) {
    const float half = CityLayout::kHalfSize;
    // 224, the ground plus a wall's thickness at both ends, so that the walls overlap at the
    // corners and leave no gap.
    const float span = 2 * half + 2 * kWallThickness;
    city.ground.push_back({{0, 0, 0}, {span, span}, {0.55f, 0.6f, 0.5f, 1}});
    // 111, which puts the inner face exactly at 110, the edge of the playable square.
    const float wallCentre = half + kWallThickness / 2;
    const engine::Vec4 wallColour{0.62f, 0.58f, 0.54f, 1};
    city.walls.push_back({{0, 0, wallCentre}, {span, kWallHeight, kWallThickness}, wallColour});
    city.walls.push_back({{0, 0, -wallCentre}, {span, kWallHeight, kWallThickness}, wallColour});
    city.walls.push_back({{wallCentre, 0, 0}, {kWallThickness, kWallHeight, span}, wallColour});
    city.walls.push_back({{-wallCentre, 0, 0}, {kWallThickness, kWallHeight, span}, wallColour});

    // One unit thick and centred at -0.5, so its top lies at y = 0. The obstacle boxes below are
    // centred on the wall faces and one unit wide, so they cut half a unit off each side of it.
    city.walkable.push_back({{0, -0.5f, 0}, {2 * half, 1, 2 * half}});
    for (const float z : {half, -half})
        city.obstacles.push_back({{0, kWallHeight / 2, z}, {2 * half, kWallHeight, 1}});
    for (const float x : {half, -half})
        city.obstacles.push_back({{x, kWallHeight / 2, 0}, {1, kWallHeight, 2 * half}});
}

}  // namespace

// Bounds and roads use no random numbers; blocks, streets and extra props then draw in turn from
// one generator. Adding, removing or reordering a draw therefore shifts whatever is drawn after
// it. The extra props come last, so their count leaves the rest of the city unchanged.
ArenaPlan CityLayout::Generate(int extraProps) {
    ArenaPlan city;
    AddBounds(city);
    ArenaRandom random(0xC17E5EEDULL);
    const engine::Vec4 asphalt{0.28f, 0.29f, 0.31f, 1};
    for (int line = 0; line < kLines; ++line) {
        const float c = LineAt(line);
        city.flats.push_back({"Road", {c, 0, 0}, {kRoadWidth, 2 * kHalfSize}, asphalt, 0.01f});
        city.flats.push_back({"Road", {0, 0, c}, {2 * kHalfSize, kRoadWidth}, asphalt, 0.01f});
    }
    for (int bx = 0; bx < kLines - 1; ++bx)
        for (int bz = 0; bz < kLines - 1; ++bz) {
            // Half a pitch past the block's lower line: block 0 is centred at -88, block 2 at 0.
            const float cx = LineAt(bx) + kBlockPitch / 2;
            const float cz = LineAt(bz) + kBlockPitch / 2;
            switch (StyleOf(bx, bz)) {
                case BlockStyle::Park:
                    FillPark(city, random, cx, cz);
                    break;
                case BlockStyle::Residential:
                    FillResidential(city, random, cx, cz);
                    break;
                case BlockStyle::Downtown:
                    FillDowntown(city, random, cx, cz);
                    break;
            }
        }
    FillStreets(city, random);
    // These land anywhere within 108 of the centre on both axes, inside the limit in Add, so none
    // is dropped. A count of zero or less adds nothing.
    const PropKind small[] = {PropKind::TrafficCone, PropKind::Hydrant, PropKind::Bin, PropKind::Person};
    for (int i = 0; i < extraProps; ++i)
        Add(city, small[random.Pick(4)], random.Range(-kHalfSize + 2, kHalfSize - 2),
            random.Range(-kHalfSize + 2, kHalfSize - 2), random.Range(0, 360));
    // Spawn points on road crossings away from the walls.
    for (int x : {1, 4})
        for (int z : {1, 4})
            city.spawnPoints.push_back({LineAt(x), 0.1f, LineAt(z)});
    return city;
}

}  // namespace scenes
