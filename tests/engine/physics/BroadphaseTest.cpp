// The grid on its own: every overlapping item exactly once, including items that span many
// cells, items far apart that share a wrapped slot, huge items on the side list, queries wider
// than the grid, and items moved across cells and levels. Sphere queries give exactly what the
// exact sphere tests give one by one, also on the cell edges where items change cells.
#include "engine/physics/Broadphase.h"
#include "engine/physics/BroadphaseBox.h"

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::Aabb;
using engine::Broadphase;
using engine::Vec3;

std::vector<int> QuerySorted(const Broadphase& grid, const Aabb& region) {
    std::vector<int> ids;
    std::vector<engine::BroadphaseHit> hits;
    for (const engine::BroadphaseHit& hit : grid.Query(region, hits)) {
        EXPECT_EQ(hit.tag, static_cast<std::uint32_t>(hit.id) * 10) << "the tag travels with the item";
        EXPECT_FALSE(hit.exact) << "a region query lets the bounds decide";
        ids.push_back(hit.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(PhysicsBroadphase, ReportsEachOverlapOnceWhereverTheItemsAre) {
    struct Case {
        const char* what;
        Aabb item;
        Aabb query;
        bool found;
    };
    // A whole turn of the wrapped grid along x (its slots), cell 4.
    const float wrap = Broadphase::kGridSlots * 4.f / Broadphase::kSlotsPerCell;
    const Case cases[] = {
        {"same cell", {{1, 0, 1}, {2, 1, 2}}, {{0, 0, 0}, {3, 3, 3}}, true},
        {"touching faces count", {{1, 0, 1}, {2, 1, 2}}, {{2, 1, 2}, {3, 3, 3}}, true},
        {"apart in y only", {{1, 5, 1}, {2, 6, 2}}, {{0, 0, 0}, {3, 3, 3}}, false},
        {"spans many cells, query in its middle", {{-30, 0, -30}, {30, 1, 30}}, {{4, 0, 4}, {5, 1, 5}}, true},
        {"spans many cells, query over its corner", {{-30, 0, -30}, {30, 1, 30}}, {{29, 0, 29}, {40, 1, 40}}, true},
        {"one wrap away shares slots but is apart",
         {{1 + wrap, 0, 1}, {2 + wrap, 1, 2}},
         {{0, 0, 0}, {3, 3, 3}},
         false},
        {"negative cells", {{-9, 0, -9}, {-8, 1, -8}}, {{-10, 0, -10}, {-8.5f, 1, -8.5f}}, true},
        {"huge item on the side list", {{-5000, -1, -5000}, {5000, 0, 5000}}, {{7, -0.5f, 7}, {8, 0, 8}}, true},
        {"huge item apart in y", {{-5000, -1, -5000}, {5000, 0, 5000}}, {{7, 0.5f, 7}, {8, 1, 8}}, false},
        {"query wider than the grid", {{900, 0, 900}, {901, 1, 901}}, {{-2000, -1, -2000}, {2000, 2, 2000}}, true},
        {"far coordinates",
         {{1e7f, 0, -1e7f}, {1e7f + 3, 1, -1e7f + 3}},
         {{1e7f + 1, 0, -1e7f + 1}, {1e7f + 2, 1, -1e7f + 2}},
         true},
        {"not-a-number item is never found", {{NAN, 0, 0}, {1, 1, 1}}, {{-1, -1, -1}, {2, 2, 2}}, false},
    };
    for (const Case& c : cases) {
        Broadphase grid(4, 16);
        grid.Insert(0, c.item, 0);
        grid.Insert(1, {{-500, 50, -500}, {-499, 51, -499}}, 10);  // a bystander far away
        const std::vector<int> hits = QuerySorted(grid, c.query);
        EXPECT_EQ(hits, c.found ? std::vector<int>{0} : std::vector<int>{}) << c.what;
    }
}

TEST(PhysicsBroadphase, MatchesABruteForceScanThroughInsertsMovesAndRemoves) {
    std::mt19937 rng(7);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    const auto randomBox = [&](float spread) {
        const Vec3 centre{uniform(-spread, spread), uniform(-5, 5), uniform(-spread, spread)};
        const float wide = uniform(0, 1) < 0.05f ? 200.f : 6.f;  // some oversize items
        const Vec3 half{uniform(0, wide), uniform(0, 3), uniform(0, wide)};
        return Aabb::Around(centre, half);
    };
    Broadphase grid(4, 16);
    std::vector<Aabb> boxes;
    std::vector<bool> live;
    for (int i = 0; i < 2000; ++i) {
        boxes.push_back(randomBox(1500));
        live.push_back(true);
        grid.Insert(i, boxes.back(), static_cast<std::uint32_t>(i) * 10);
    }
    for (int round = 0; round < 200; ++round) {
        for (int change = 0; change < 40; ++change) {
            const int id = static_cast<int>(rng() % boxes.size());
            if (!live[id]) {
                boxes[id] = randomBox(1500);
                grid.Insert(id, boxes[id], static_cast<std::uint32_t>(id) * 10);
                live[id] = true;
            } else if (rng() % 5 == 0) {
                grid.Remove(id);
                live[id] = false;
            } else {
                // Small nudges stay in their cells, big ones leave them.
                const Vec3 shift = rng() % 2 ? Vec3(uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f))
                                             : Vec3(uniform(-800, 800), 0, uniform(-800, 800));
                boxes[id] = {boxes[id].min + shift, boxes[id].max + shift};
                grid.Move(id, boxes[id]);
            }
        }
        const Aabb query = round % 20 == 0 ? randomBox(3000).Expanded(1200) : randomBox(1500).Expanded(uniform(0, 40));
        std::vector<int> expected;
        for (int id = 0; id < static_cast<int>(boxes.size()); ++id)
            if (live[id] && boxes[id].Overlaps(query))
                expected.push_back(id);
        ASSERT_EQ(QuerySorted(grid, query), expected) << "round " << round;
    }
}

// Sphere queries: what the grid reports against the exact test run on every item.
class SphereGrid {
public:
    // The same items in a grid that takes the fastest path and one that takes the plain path.
    explicit SphereGrid(float cell) : grid(cell, 16), plain(cell, 16, Broadphase::Path::Plain) {}

    void Add(int id, const engine::OrientedBox& box) {
        Set(id, box);
        for (Broadphase* each : {&grid, &plain})
            each->Insert(id, box.Bounds(), static_cast<std::uint32_t>(id) * 10, &box);
    }
    void AddBounds(int id, const Aabb& bounds) {  // an item without an exact box
        if (static_cast<size_t>(id) >= shapes.size())
            shapes.resize(static_cast<size_t>(id) + 1);
        shapes[static_cast<size_t>(id)] = {true, false, {}, bounds};
        for (Broadphase* each : {&grid, &plain})
            each->Insert(id, bounds, static_cast<std::uint32_t>(id) * 10);
    }
    void Move(int id, const engine::OrientedBox& box) {
        Set(id, box);
        for (Broadphase* each : {&grid, &plain})
            each->Move(id, box.Bounds(), &box);
    }
    void Remove(int id) {
        shapes[static_cast<size_t>(id)].live = false;
        for (Broadphase* each : {&grid, &plain})
            each->Remove(id);
    }
    void Compact() {
        for (Broadphase* each : {&grid, &plain})
            each->Compact();
    }
    bool Scattered() const { return grid.Scattered(); }
    // Whether Query asks the fastest grid (the AVX2 twin where the CPU has it) or the plain one.
    void UseWidePath(bool wide) { widePath = wide; }

    // Ids the grid reports (each checked once, with its tag), sorted. Items the grid does not
    // test exactly (no box, or a box whose z axis is not the cross of its x and y) must come
    // back marked so, and are decided here as the world decides them: by their own shape.
    std::vector<int> Query(Vec3 centre, float radius) {
        std::vector<int> ids;
        std::vector<engine::BroadphaseHit> hits;
        for (const engine::BroadphaseHit& hit : (widePath ? grid : plain).QuerySphere(centre, radius, hits)) {
            EXPECT_EQ(hit.tag, static_cast<std::uint32_t>(hit.id) * 10) << "the tag travels with the item";
            const Shape& shape = shapes[static_cast<size_t>(hit.id)];
            EXPECT_EQ(hit.exact, shape.hasBox && engine::BroadphaseBox::Exact(shape.box))
                << "only items with a box the lanes can take are settled by the grid";
            if (hit.exact || OwnTest(shape, centre, radius))
                ids.push_back(hit.id);
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an item reported twice";
        return ids;
    }
    const Broadphase& Grid() const { return grid; }

    std::vector<int> Expected(Vec3 centre, float radius) const {
        std::vector<int> ids;
        for (size_t id = 0; id < shapes.size(); ++id) {
            const Shape& shape = shapes[id];
            if (shape.live && OwnTest(shape, centre, radius))
                ids.push_back(static_cast<int>(id));
        }
        return ids;
    }

private:
    struct Shape {
        bool live = false;
        bool hasBox = false;
        engine::OrientedBox box;
        Aabb bounds;
    };
    static bool OwnTest(const Shape& shape, Vec3 centre, float radius) {
        return shape.hasBox ? shape.box.TouchesSphere(centre, radius)
                            : shape.bounds.SquaredDistance(centre) <= radius * radius;
    }
    void Set(int id, const engine::OrientedBox& box) {
        if (static_cast<size_t>(id) >= shapes.size())
            shapes.resize(static_cast<size_t>(id) + 1);
        shapes[static_cast<size_t>(id)] = {true, true, box, box.Bounds()};
    }

    Broadphase grid;
    Broadphase plain;
    bool widePath = true;
    std::vector<Shape> shapes;
};

engine::OrientedBox Box(Vec3 centre, Vec3 half, float yaw = 0) {
    engine::OrientedBox box;
    box.center = centre;
    box.axes = engine::OrientedBox::RotationAxes(engine::AngleAxis(yaw, engine::kUp));
    box.halfExtents = half;
    return box;
}

// Reproducible random scenes: boxes of at most `size` across, turned about up, over a square of
// half width `spread`.
class RandomBoxes {
public:
    RandomBoxes(unsigned seed, float spread, float size) : rng(seed), spread(spread), size(size) {}
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    std::uint32_t Draw() { return rng(); }
    Aabb NextBounds() {
        const Vec3 low{Uniform(-spread, spread), Uniform(-2, 2), Uniform(-spread, spread)};
        return {low, low + Vec3(Uniform(0, size), 2, Uniform(0, size))};
    }
    engine::OrientedBox Next() {
        return Box({Uniform(-spread, spread), Uniform(-2, 4), Uniform(-spread, spread)},
                   Vec3(Uniform(0, size), Uniform(0.1f, 3), Uniform(0, size)) * 0.5f, Uniform(0, 360));
    }

private:
    std::mt19937 rng;
    float spread;
    float size;
};

// One random scene of a table of cases: its seed, the grid's cell and RandomBoxes' measures.
struct RandomScene {
    unsigned seed;
    float cell;
    float spread;  // half width of the scene
    float size;    // largest box edge
};

// `count` items: every tenth a bounds box only, the others random boxes. Returns which are live.
std::vector<bool> FillRandomly(SphereGrid& grid, RandomBoxes& random, int count) {
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0)
            grid.AddBounds(i, random.NextBounds());
        else
            grid.Add(i, random.Next());
    }
    return std::vector<bool>(static_cast<size_t>(count), true);
}

// `changes` random re-adds, removes and moves; the bounds-only items stay put.
void ChurnRandomly(SphereGrid& grid, RandomBoxes& random, std::vector<bool>& live, int changes) {
    for (int change = 0; change < changes; ++change) {
        const int id = static_cast<int>(random.Draw() % live.size());
        if (id % 10 == 0)
            continue;
        if (!live[static_cast<size_t>(id)]) {
            grid.Add(id, random.Next());
            live[static_cast<size_t>(id)] = true;
        } else if (random.Draw() % 4 == 0) {
            grid.Remove(id);
            live[static_cast<size_t>(id)] = false;
        } else {
            grid.Move(id, random.Next());
        }
    }
}

TEST(PhysicsBroadphase, SphereQueriesFindWhatTheExactTestFindsAtCellEdges) {
    // Cell 16. Spheres that touch a face exactly, on and beside the cell edges where the grid
    // decides which cell holds an item and how far a query looks below its own square.
    struct Case {
        const char* what;
        engine::OrientedBox box;
        Vec3 centre;
        float radius;
        bool found;
    };
    const Case cases[] = {
        {"face on a cell edge, sphere in the cell before, touching", Box({18, 0, 8}, {2, 1, 2}), {13, 0, 8}, 3, true},
        {"face on a cell edge, sphere just short", Box({18, 0, 8}, {2, 1, 2}), {12.99f, 0, 8}, 3, false},
        {"face just past a cell edge, touching", Box({18.001f, 0, 8}, {2, 1, 2}), {13.001f, 0, 8}, 3, true},
        {"far face on a cell edge, sphere in the next cell", Box({12, 0, 8}, {4, 1, 2}), {19, 0, 8}, 3, true},
        {"box across four cells, sphere in the last one only", Box({16, 0, 16}, {3, 1, 3}), {18, 0, 18}, 0.5f, true},
        {"box across four cells, radius 0 at its centre", Box({16, 0, 16}, {3, 1, 3}), {16, 0, 16}, 0, true},
        {"negative side of the origin, touching", Box({-2, 0, -2}, {2, 1, 2}), {3, 0, 0}, 3, true},
        {"turned box: the bounds meet the sphere, the box does not",
         Box({8, 0, 8}, {3, 1, 3}, 45),
         {12.3f, 0, 12.3f},
         1,
         false},
        {"turned box: its corner reaches", Box({8, 0, 8}, {3, 1, 3}, 45), {12.3f, 0, 8}, 0.1f, true},
        {"apart in height only", Box({8, 5, 8}, {2, 1, 2}), {8, 0, 8}, 3.9f, false},
        {"far from the origin, touching", Box({1e6f + 2, 0, -1e6f}, {2, 1, 2}), {1e6f - 3, 0, -1e6f}, 3, true},
        {"one wrap away shares the slot but is apart",
         Box({8 + Broadphase::kGridSlots * 16.f / Broadphase::kSlotsPerCell, 0, 8}, {2, 1, 2}),
         {8, 0, 8},
         3,
         false},
        {"huge box on the side list", Box({0, -1, 0}, {3000, 1, 3000}), {40, 0.5f, 40}, 0.6f, true},
    };
    for (const Case& c : cases) {
        SphereGrid grid(16);
        grid.Add(0, c.box);
        grid.Add(1, Box({-700, 40, -700}, {1, 1, 1}));  // a bystander far away
        EXPECT_EQ(grid.Query(c.centre, c.radius), c.found ? std::vector<int>{0} : std::vector<int>{}) << c.what;
        EXPECT_EQ(grid.Expected(c.centre, c.radius), c.found ? std::vector<int>{0} : std::vector<int>{})
            << c.what << " (the case itself)";
    }
}

TEST(PhysicsBroadphase, SphereQueriesMatchTheExactTestThroughInsertsMovesAndRemoves) {
    // A dense arena, boxes spanning many small cells, and a scene wider than the wrapped grid.
    const RandomScene cases[] = {{11, 16, 200, 4}, {12, 4, 60, 14}, {13, 16, 6000, 30}};
    for (const RandomScene& c : cases) {
        RandomBoxes random(c.seed, c.spread, c.size);
        const auto uniform = [&](float low, float high) { return random.Uniform(low, high); };
        SphereGrid grid(c.cell);
        std::vector<bool> live = FillRandomly(grid, random, 2000);
        int nonEmpty = 0;
        for (int round = 0; round < 150; ++round) {
            ChurnRandomly(grid, random, live, 20);
            for (int q = 0; q < 10; ++q) {
                const Vec3 centre{uniform(-c.spread, c.spread), uniform(-2, 4), uniform(-c.spread, c.spread)};
                const float radius = q == 0 ? 0.f : (q == 1 ? uniform(0, c.spread * 3) : uniform(0, 20));
                const std::vector<int> expected = grid.Expected(centre, radius);
                ASSERT_EQ(grid.Query(centre, radius), expected)
                    << "seed " << c.seed << " round " << round << " query " << q;
                nonEmpty += !expected.empty();
            }
        }
        EXPECT_GT(nonEmpty, 150) << "most queries should find something, seed " << c.seed;
    }
}

// The query's paths: the plain one (any CPU) and, where the CPU has it, the AVX2 twin.
std::vector<bool> QueryPaths() {
#if WHIRLWIND_AVX2_TWIN
    if (__builtin_cpu_supports("avx2"))
        return {false, true};
#endif
    return {false};
}
// Whether every query path finds what the exact test finds for this sphere (else which did not).
::testing::AssertionResult EveryPathFindsTheExpected(SphereGrid& grid, Vec3 centre, float radius) {
    const std::vector<int> expected = grid.Expected(centre, radius);
    for (const bool wide : QueryPaths()) {
        grid.UseWidePath(wide);
        const std::vector<int> found = grid.Query(centre, radius);
        grid.UseWidePath(true);
        if (found != expected)
            return ::testing::AssertionFailure() << (wide ? "the AVX2 path" : "the plain path") << " found "
                                                 << found.size() << " items, the exact test " << expected.size();
    }
    return ::testing::AssertionSuccess();
}

// Boxes turned about every axis, stretched unevenly, and spheres whose surface lies on a face,
// an edge or a corner (radius the exact distance, and one float either side of it): both paths
// must agree with OrientedBox::TouchesSphere one by one, bit for bit. `axesOf` makes each box's
// axes from its rotation. Returns how many of the boxes the lanes' exact test takes.
template <typename AxesOf>
int CheckFacesEdgesAndCorners(AxesOf axesOf) {
    std::mt19937 rng(21);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(20);
    std::vector<engine::OrientedBox> boxes;
    int exactBoxes = 0;
    for (int i = 0; i < 600; ++i) {
        engine::OrientedBox box;
        box.center = {uniform(-150, 150), uniform(-5, 5), uniform(-150, 150)};
        const engine::Quat turn =
            glm::normalize(engine::Quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
        box.axes = axesOf(turn);
        box.halfExtents = {uniform(0.05f, 6), uniform(0.05f, 3), uniform(0.05f, 9)};
        boxes.push_back(box);
        grid.Add(i, box);
        exactBoxes += engine::BroadphaseBox::Exact(box) ? 1 : 0;
    }
    const std::vector<bool> paths = QueryPaths();
    int touching = 0;
    for (int q = 0; q < 3000; ++q) {
        const engine::OrientedBox& box = boxes[rng() % boxes.size()];
        // A point beyond the box along 1 (face), 2 (edge) or 3 (corner) of its axes.
        const int beyond = 1 + q % 3;
        Vec3 local;
        for (int k = 0; k < 3; ++k) {
            const float side = rng() % 2 ? 1.f : -1.f;
            local[k] = k < beyond ? side * (box.halfExtents[k] + uniform(0, 4)) : uniform(-1, 1) * box.halfExtents[k];
        }
        const Vec3 centre = box.ToWorld(local);
        const float exact = std::sqrt(box.SquaredDistance(centre));
        for (const float radius : {exact, std::nextafter(exact, 0.f), std::nextafter(exact, 1e9f)}) {
            const std::vector<int> expected = grid.Expected(centre, radius);
            touching += !expected.empty();
            for (const bool wide : paths) {
                grid.UseWidePath(wide);
                const std::vector<int> found = grid.Query(centre, radius);
                EXPECT_EQ(found, expected)
                    << "query " << q << (wide ? ", AVX2 path" : ", plain path") << ", radius " << radius;
                if (found != expected)
                    return exactBoxes;
            }
        }
    }
    grid.UseWidePath(true);
    EXPECT_GT(touching, 3000) << "most spheres should touch their box";
    return exactBoxes;
}

TEST(PhysicsBroadphase, BothQueryPathsFindWhatTheExactTestFindsOnFacesEdgesAndCorners) {
    // The axes every collider's box gets: the lanes take every one of them.
    EXPECT_EQ(CheckFacesEdgesAndCorners(engine::OrientedBox::RotationAxes), 600);
}

TEST(PhysicsBroadphase, UprightBoxesAloneAndAmongTiltedOnesFindWhatTheExactTestFinds) {
    // Boxes turned about the up axis only are tested without their y axis; among tilted boxes
    // they share groups that take the general test. Both must agree to the bit.
    const auto upright = [](const engine::Quat& turn) {
        const glm::mat3 axes =
            engine::OrientedBox::RotationAxes(glm::angleAxis(2 * std::atan2(turn.y, turn.w), engine::kUp));
        engine::OrientedBox box;
        box.axes = axes;
        EXPECT_TRUE(engine::BroadphaseBox::Upright(box));
        return axes;
    };
    EXPECT_EQ(CheckFacesEdgesAndCorners(upright), 600);
    int made = 0;
    const auto mixed = [&](const engine::Quat& turn) {
        return made++ % 3 == 0 ? engine::OrientedBox::RotationAxes(turn) : upright(turn);
    };
    EXPECT_EQ(CheckFacesEdgesAndCorners(mixed), 600);
}

TEST(PhysicsBroadphase, ALevelTakesTheUprightOnlyTestOnlyWhileItHoldsNothingElse) {
    // Queries skip the tilted and open cases on a level holding neither. Boxes turn between
    // upright and tilted in place and across cells, open items come and go, and every few rounds
    // all turn upright again: answers stay exact on both paths through every state.
    std::mt19937 rng(41);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(8);
    constexpr int kBoxes = 400;
    std::vector<engine::OrientedBox> boxes;
    for (int id = 0; id < kBoxes; ++id) {
        boxes.push_back(Box({uniform(-100, 100), uniform(-2, 2), uniform(-100, 100)},
                            Vec3(uniform(0.2f, 3), uniform(0.2f, 2), uniform(0.2f, 3)), uniform(0, 360)));
        grid.Add(id, boxes.back());
    }
    const auto tilted = [&](engine::OrientedBox box) {
        box.axes = engine::OrientedBox::RotationAxes(
            glm::normalize(engine::Quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))));
        return box;
    };
    bool openLive = false;
    for (int round = 0; round < 120; ++round) {
        if (round % 15 == 14) {
            for (int id = 0; id < kBoxes; ++id)
                grid.Move(id, boxes[static_cast<size_t>(id)]);  // all upright again
            if (openLive)
                grid.Remove(kBoxes);
            openLive = false;
        } else {
            for (int change = 0; change < 10; ++change) {
                const auto id = static_cast<size_t>(rng() % kBoxes);
                engine::OrientedBox box = boxes[id];
                if (rng() % 2)
                    box.center += Vec3(uniform(-30, 30), 0, uniform(-30, 30));  // often to another cell
                grid.Move(static_cast<int>(id), rng() % 3 ? tilted(box) : box);
            }
            if (round % 4 == 0) {
                if (openLive)
                    grid.Remove(kBoxes);
                else
                    grid.AddBounds(kBoxes, {{uniform(-50, 50), -1, uniform(-50, 50)}, {60, 1, 60}});
                openLive = !openLive;
            }
        }
        for (int q = 0; q < 15; ++q) {
            const Vec3 centre{uniform(-110, 110), uniform(-2, 2), uniform(-110, 110)};
            const float radius = uniform(0, 25);
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius)) << "round " << round << " query " << q;
        }
    }
}

TEST(PhysicsBroadphase, BoxesDriftingAcrossCellEdgesStayFoundWhereverTheyGo) {
    // Steps of up to a few cells along x (the entry moves along its row, the slots between
    // shifting) and along z (out of one row into another), in crowded and sparse rows and round
    // the wrapped grid's seams: every box stays found exactly where it is.
    std::mt19937 rng(43);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    constexpr float kCell = 4;
    // Slots 127 and 0 meet at +-seam along x; rows 127 and 0 at +-(seam times kSlotsPerCell).
    const float seam = Broadphase::kGridSlots * kCell / Broadphase::kSlotsPerCell / 2;
    const float rowSeam = Broadphase::kGridSlots * kCell / 2;
    SphereGrid grid(kCell);
    constexpr int kBoxes = 500;
    std::vector<engine::OrientedBox> boxes;
    for (int id = 0; id < kBoxes; ++id) {
        // Half crowd a few rows near the origin, half spread round the seam.
        const Vec3 centre = id % 2 ? Vec3(uniform(-40, 40), 0, uniform(-6, 6))
                                   : Vec3(seam + uniform(-30, 30), 0, rowSeam + uniform(-rowSeam / 2, rowSeam / 2));
        boxes.push_back(Box(centre, Vec3(uniform(0.2f, 1.5f), 1, uniform(0.2f, 1.5f)), uniform(0, 360)));
        grid.Add(id, boxes.back());
    }
    for (int round = 0; round < 80; ++round) {
        for (int change = 0; change < 60; ++change) {
            const auto id = static_cast<size_t>(rng() % kBoxes);
            const float step = uniform(-3, 3) * kCell;
            boxes[id].center += rng() % 3 ? Vec3(step, 0, 0) : Vec3(0, 0, step);
            grid.Move(static_cast<int>(id), boxes[id]);
        }
        for (int q = 0; q < 12; ++q) {
            const Vec3 centre = q % 2 ? Vec3(uniform(-50, 50), 0, uniform(-10, 10))
                                      : Vec3(seam + uniform(-40, 40), 0, rowSeam + uniform(-rowSeam / 2, rowSeam / 2));
            const float radius = uniform(0, 12);
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius)) << "round " << round << " query " << q;
        }
    }
}

TEST(PhysicsBroadphase, BoxesWhoseZAxisIsNotTheCrossOfTheOthersAreLeftToTheirOwnTest) {
    // The rotation's own third column differs from the cross of the first two in the last bits
    // for most rotations: the grid hands those boxes back unsettled, and the answers stay exact.
    const int exactBoxes = CheckFacesEdgesAndCorners([](const engine::Quat& turn) { return glm::mat3_cast(turn); });
    EXPECT_LT(exactBoxes, 500) << "the fixture should hold boxes the lanes cannot take";
}

TEST(PhysicsBroadphase, BothQueryPathsAgreeThroughInsertsMovesAndRemoves) {
    std::mt19937 rng(23);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(20);
    const auto randomBox = [&] {
        return Box({uniform(-300, 300), uniform(-2, 4), uniform(-300, 300)},
                   Vec3(uniform(0.2f, 8), uniform(0.1f, 3), uniform(0.2f, 8)) * 0.5f, uniform(0, 360));
    };
    for (int i = 0; i < 3000; ++i) {
        if (i % 25 == 0) {
            const Vec3 low{uniform(-300, 300), uniform(-2, 2), uniform(-300, 300)};
            grid.AddBounds(i, {low, low + Vec3(uniform(0, 3), 2, uniform(0, 3))});
        } else {
            grid.Add(i, randomBox());
        }
    }
    for (int round = 0; round < 60; ++round) {
        for (int change = 0; change < 50; ++change) {
            const int id = static_cast<int>(rng() % 3000);
            if (id % 25 != 0)
                grid.Move(id, randomBox());
        }
        if (round % 20 == 0)
            grid.Compact();
        for (int q = 0; q < 20; ++q) {
            const Vec3 centre{uniform(-300, 300), uniform(-2, 4), uniform(-300, 300)};
            const float radius = uniform(0, 40);
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius)) << "round " << round << " query " << q;
        }
    }
}

TEST(PhysicsBroadphase, ACrowdedCellFilledAndEmptiedAgainAnswersThroughout) {
    // Hundreds of boxes in one cell: its row outgrows its run of the pool several times, is
    // laid out again while crowded, then emptied box by box, answering exactly at every count
    // on both query paths.
    std::mt19937 rng(31);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(16);
    const int crowd = 300;
    for (int id = 0; id < crowd; ++id)
        grid.Add(id, Box({uniform(2, 14), uniform(0, 2), uniform(2, 14)}, Vec3(0.5f), uniform(0, 360)));
    const auto check = [&](const char* when, int count) {
        for (const float radius : {20.f, 4.f, 0.f}) {
            const Vec3 centre{uniform(0, 16), uniform(0, 2), uniform(0, 16)};
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius))
                << when << ", " << count << " boxes, radius " << radius;
        }
    };
    check("filled", crowd);
    grid.Compact();
    check("laid out again", crowd);
    for (int id = 0; id < crowd; ++id) {
        grid.Remove(id);
        check("emptying", crowd - id - 1);
    }
}

TEST(PhysicsBroadphase, ARowLongerThanAPageOfThePoolAnswersAcrossItsPages) {
    // One row of cells crowded at its start and with a few boxes a cell after: its run spans
    // pages of the pool, and the runs of a query's row that cross from one page to the next
    // (long ones in the crowd, short ones among the few) must still be tested whole, before and
    // after the row is laid out again, and as it empties.
    std::mt19937 rng(41);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(8);
    const auto box = [&](float lowX, float highX) {
        return Box({uniform(lowX, highX), uniform(0, 2), uniform(1, 7)}, Vec3(0.4f), uniform(0, 360));
    };
    int count = 0;
    for (; count < 3500; ++count)
        grid.Add(count, box(-500, -460));
    for (float cell = -440; cell < 500; cell += 8)
        for (int k = 0; k < 3; ++k)
            grid.Add(count++, box(cell + 1, cell + 7));
    const auto check = [&](const char* when) {
        for (float x = -500; x < 500; x += 4) {
            const Vec3 centre{x, uniform(0, 2), uniform(-2, 10)};
            const float radius = static_cast<int>(x) % 100 == 0 ? uniform(100, 600) : uniform(0, 4);
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius)) << when << ", at x " << x;
        }
    };
    check("filled");
    grid.Compact();
    check("laid out again");
    for (int id = 0; id < 3500; id += 2)
        grid.Remove(id);
    check("half the crowd gone");
    grid.Compact();
    check("half the crowd gone, laid out again");
}

TEST(PhysicsBroadphase, HolesLeftByRemovalsAreFilledFromEitherSideAndGivenBackByCompact) {
    // Boxes taken out of a row leave holes in their slots; boxes put into slots without one take
    // the nearest hole before or after them, or the room at the row's ends. Every query path
    // must answer exactly throughout, and enough holes make the grid worth laying out again.
    std::mt19937 rng(51);
    const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); };
    SphereGrid grid(4);
    // One row of cells 4 high: 40 cells along x with 30 boxes each.
    const auto boxIn = [&](int cell) {
        const float x = static_cast<float>(cell) * 4;
        return Box({uniform(x + 0.5f, x + 3.5f), uniform(0, 2), uniform(0.5f, 3.5f)}, Vec3(0.3f), uniform(0, 360));
    };
    int next = 0;
    std::vector<int> cellOf;
    for (int cell = 0; cell < 40; ++cell)
        for (int k = 0; k < 30; ++k, ++next) {
            grid.Add(next, boxIn(cell));
            cellOf.push_back(cell);
        }
    const auto check = [&](const char* when) {
        for (int q = 0; q < 40; ++q) {
            const Vec3 centre{uniform(-4, 164), uniform(0, 2), uniform(-2, 6)};
            const float radius = q % 8 == 0 ? uniform(20, 90) : uniform(0, 5);
            ASSERT_TRUE(EveryPathFindsTheExpected(grid, centre, radius)) << when << ", query " << q;
            const Aabb region{centre - Vec3(radius), centre + Vec3(radius)};
            std::vector<int> overlapping;
            for (int id = 0; id < next; ++id)
                if (grid.Grid().Has(id) && grid.Grid().Bounds(id).Overlaps(region))
                    overlapping.push_back(id);
            ASSERT_EQ(QuerySorted(grid.Grid(), region), overlapping) << when << ", query " << q;
        }
    };
    // Holes in every fourth cell only: of the odd cells then filled, those just past such a
    // cell take holes before them, those just before one holes after them.
    for (int id = 0; id < next; ++id)
        if (cellOf[static_cast<size_t>(id)] % 4 == 0 && id % 3 != 0)
            grid.Remove(id);
    check("holes in every fourth cell");
    for (int round = 0; round < 3; ++round) {
        for (int cell = 1; cell < 40; cell += 2)
            for (int k = 0; k < 6; ++k, ++next) {
                grid.Add(next, boxIn(cell));
                cellOf.push_back(cell);
            }
        check("filled from the holes nearby");
    }
    EXPECT_TRUE(grid.Scattered()) << "hundreds of holes, a good part of the pool";
    grid.Compact();
    EXPECT_FALSE(grid.Scattered());
    check("laid out again");
}

TEST(PhysicsBroadphase, AMoveInItsCellsHandsBackItsTagAndLosingItsBox) {
    // A move that stays in its cells rewrites the entry in place; the hit must still carry
    // what the last move gave, on both query paths.
    for (const bool wide : QueryPaths()) {
        Broadphase grid(20, 16, wide ? Broadphase::Path::Fastest : Broadphase::Path::Plain);
        const engine::OrientedBox box = Box({5, 0, 5}, Vec3(1));
        grid.Insert(0, box.Bounds(), 7, &box);
        const auto only = [&] {
            std::vector<engine::BroadphaseHit> hits;
            grid.QuerySphere({5, 0, 5}, 2, hits);
            EXPECT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits.empty() ? 0u : hits[0].tag, 7u);
            return hits.empty() ? engine::BroadphaseHit{} : hits[0];
        };
        grid.Move(0, box.Bounds(), &box);
        EXPECT_TRUE(only().exact);
        grid.Move(0, box.Bounds());
        EXPECT_FALSE(only().exact) << "without a box the caller decides";
        grid.Move(0, box.Bounds(), &box);
        EXPECT_TRUE(only().exact) << "with its box again";
    }
}

TEST(PhysicsBroadphase, CompactedGridAnswersAsBeforeThroughChanges) {
    // Rows laid out again one after another: the answers stay the same, moves and removals
    // still find their entries, and queries 64 to 110 cells wide still meet each entry once.
    const RandomScene cases[] = {{21, 16, 100, 4}, {22, 4, 60, 14}, {23, 4, 400, 3}};
    for (const RandomScene& c : cases) {
        RandomBoxes random(c.seed, c.spread, c.size);
        const auto uniform = [&](float low, float high) { return random.Uniform(low, high); };
        const auto randomQuery = [&](int q) {
            const Vec3 centre{uniform(-c.spread, c.spread), uniform(-2, 4), uniform(-c.spread, c.spread)};
            return std::pair{centre, q % 4 == 0 ? uniform(32, 55) * c.cell : uniform(0, 20)};
        };
        SphereGrid grid(c.cell);
        std::vector<bool> live = FillRandomly(grid, random, 3000);
        ASSERT_TRUE(grid.Scattered()) << "rows outgrow their runs in a bulk insert, seed " << c.seed;
        std::vector<std::pair<Vec3, float>> queries;
        std::vector<std::vector<int>> before;
        for (int q = 0; q < 40; ++q) {
            queries.push_back(randomQuery(q));
            before.push_back(grid.Query(queries.back().first, queries.back().second));
            ASSERT_EQ(before.back(), grid.Expected(queries.back().first, queries.back().second)) << "query " << q;
        }
        grid.Compact();
        EXPECT_FALSE(grid.Scattered());
        for (size_t q = 0; q < queries.size(); ++q)
            ASSERT_EQ(grid.Query(queries[q].first, queries[q].second), before[q])
                << "seed " << c.seed << " query " << q;

        for (int round = 0; round < 120; ++round) {
            ChurnRandomly(grid, random, live, 40);
            // As the physics world does before a query, and now and then regardless: churn
            // alone seldom leaves enough behind.
            if (grid.Scattered() || round % 30 == 29)
                grid.Compact();
            for (int q = 0; q < 6; ++q) {
                const auto [centre, radius] = randomQuery(q);
                ASSERT_EQ(grid.Query(centre, radius), grid.Expected(centre, radius))
                    << "seed " << c.seed << " round " << round << " query " << q;
            }
        }
    }
}

}  // namespace
