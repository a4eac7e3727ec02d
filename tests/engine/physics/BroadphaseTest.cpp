// The grid on its own: every overlapping item exactly once, including items that span many
// cells, items far apart that share a wrapped slot, huge items on the side list, queries wider
// than the grid, and items moved across cells.
#include "engine/physics/Broadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using engine::Aabb;
using Broadphase = engine::Broadphase<int>;
using engine::Vec3;

std::vector<int> QuerySorted(const Broadphase& grid, const Aabb& region) {
    std::vector<int> ids;
    grid.Query(region, [&](int id, std::uint32_t tag, const Aabb& bounds, int payload, bool) {
        EXPECT_EQ(tag, static_cast<std::uint32_t>(id) * 10) << "the tag travels with the item";
        EXPECT_EQ(payload, id + 1) << "and so does the payload";
        EXPECT_EQ(bounds.min, grid.Bounds(id).min) << "the bounds reported are the item's";
        EXPECT_EQ(bounds.max, grid.Bounds(id).max);
        ids.push_back(id);
    });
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
    const float wrap = Broadphase::kGridSlots * 4.f;  // a whole turn of the wrapped grid, cell 4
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
        grid.Insert(0, c.item, 0, 1);
        grid.Insert(1, {{-500, 50, -500}, {-499, 51, -499}}, 10, 2);  // a bystander far away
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
        grid.Insert(i, boxes.back(), static_cast<std::uint32_t>(i) * 10, i + 1);
    }
    for (int round = 0; round < 200; ++round) {
        for (int change = 0; change < 40; ++change) {
            const int id = static_cast<int>(rng() % boxes.size());
            if (!live[id]) {
                boxes[id] = randomBox(1500);
                grid.Insert(id, boxes[id], static_cast<std::uint32_t>(id) * 10, id + 1);
                live[id] = true;
            } else if (rng() % 5 == 0) {
                grid.Remove(id);
                live[id] = false;
            } else {
                // Small nudges stay in their cells, big ones leave them.
                const Vec3 shift = rng() % 2 ? Vec3(uniform(-0.5f, 0.5f), 0, uniform(-0.5f, 0.5f))
                                             : Vec3(uniform(-800, 800), 0, uniform(-800, 800));
                boxes[id] = {boxes[id].min + shift, boxes[id].max + shift};
                grid.Move(id, boxes[id], id + 1);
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

}  // namespace
