// The ordering of a query's hits by serial (their tags): few hits and many, on both sides of
// the insertion sort's limit, serials close together and far apart, bunched, at the 32-bit
// ends, already in order and reversed.
#include "engine/physics/HitOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace {

std::vector<std::uint32_t> Expected(const std::vector<std::uint32_t>& serials) {
    std::vector<std::uint32_t> order(serials.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return serials[a] < serials[b]; });
    return order;
}

// The hits' indices in the order HitOrder puts them: hit i carries serials[i] as its tag.
std::vector<std::uint32_t> Sorted(const std::uint32_t* serials, size_t count) {
    std::vector<engine::BroadphaseHit> hits(count);
    for (size_t i = 0; i < count; ++i)
        hits[i] = {static_cast<int>(i), serials[i], true};
    engine::HitOrder::Sort(hits);
    std::vector<std::uint32_t> order;
    for (const engine::BroadphaseHit& hit : hits)
        order.push_back(static_cast<std::uint32_t>(hit.id));
    return order;
}
std::vector<std::uint32_t> Sorted(const std::vector<std::uint32_t>& serials) {
    return Sorted(serials.data(), serials.size());
}

// The number of hits of the fullest queries; the cases go past it too.
constexpr size_t kQueryHits = 64;

// `count` unique serials from `lowest` up, spread over `span` (drawn without repeats), shuffled.
std::vector<std::uint32_t> Serials(std::mt19937& rng, size_t count, std::uint32_t lowest, std::uint32_t span,
                                   bool endsIncluded) {
    std::set<std::uint32_t> chosen;
    if (endsIncluded) {
        chosen.insert(lowest);
        chosen.insert(lowest + span);
    }
    while (chosen.size() < count)
        chosen.insert(lowest + static_cast<std::uint32_t>(std::uniform_int_distribution<std::uint64_t>(0, span)(rng)));
    std::vector<std::uint32_t> serials(chosen.begin(), chosen.end());
    std::shuffle(serials.begin(), serials.end(), rng);
    return serials;
}

TEST(PhysicsHitOrder, PutsHitsInSerialOrder) {
    struct Case {
        const char* what;
        size_t count;
        std::uint32_t lowest;
        std::uint32_t span;  // highest - lowest
    };
    const std::uint32_t ranked = static_cast<std::uint32_t>(kQueryHits);
    const Case cases[] = {
        {"two hits", 2, 1, 1},
        {"a few consecutive serials", 7, 100, 6},
        {"a whole block of eight", 8, 5, 40},
        {"ranked: the widest span that fits 16 bits", ranked, 3, 0xffff},
        {"ranked: offsets with the top bit set and clear", 33, 0x7ff0, 0xffff},
        {"ranked: one past the 16-bit span ranks the whole serials", ranked, 3, 0x10000},
        {"ranked: a few hits over the whole 32-bit range", 37, 0, 0xffffffffu},
        {"sorted by the network: the widest span it takes", 50, 7, (1u << 26) - 2},
        {"one past the network's span ranks the whole serials", 50, 7, (1u << 26) - 1},
        {"the network's widest span, at the top of the 32-bit range", 9, 0xffffffffu - ((1u << 26) - 2),
         (1u << 26) - 2},
        {"one hit more than is ranked", ranked + 1, 1, 200},
        {"serials at the top of the 32-bit range", 40, 0xffffffffu - 5000, 5000},
        {"the whole 32-bit range", 300, 0, 0xffffffffu},
        {"many hits over a wide span", 2000, 10, 400000},
        // With AVX2 the buckets' keys hold an offset within the bucket above the hit's index:
        // here 22 + 9 bits, the widest they take, then 24 + 9, one too many (counted instead).
        {"many hits, the widest keys of the bucket networks", 300, 9, (1u << 26) - 1},
        {"many hits, keys too wide for the bucket networks", 300, 9, 3u << 26},
        {"many hits, dense span", 3000, 1, 3100},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        for (int trial = 0; trial < 5; ++trial) {
            const std::vector<std::uint32_t> serials = Serials(rng, c.count, c.lowest, c.span, trial % 2 == 0);
            ASSERT_EQ(Sorted(serials), Expected(serials)) << c.what << ", trial " << trial;
        }
    }
}

TEST(PhysicsHitOrder, SerialsKnownToLieBelowABoundSortTheSame) {
    // A bound that fits the network's keys lets it skip the search for the smallest serial;
    // wider bounds must leave it searching (else serials past 2^26 would wrap in the keys).
    struct Case {
        std::uint32_t bound;   // every serial lies below it
        std::uint32_t lowest;  // the serials drawn: lowest .. bound - 1
    };
    const std::uint32_t keySpan = (1u << 26) - 1;
    const Case cases[] = {
        {1000, 1},                             // a world of a thousand colliders
        {keySpan, keySpan - 500},              // the widest bound the keys take, serials at its top
        {(1u << 26) + 500, (1u << 26) - 500},  // serials across 2^26, where keys from 0 would wrap
        {3u << 26, 1000},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        for (const size_t count : {size_t{2}, size_t{9}, size_t{40}, kQueryHits}) {
            const std::vector<std::uint32_t> serials = Serials(rng, count, c.lowest, c.bound - 1 - c.lowest, true);
            ASSERT_EQ(Sorted(serials), Expected(serials)) << count << " hits below " << c.bound;
        }
    }
}

TEST(PhysicsHitOrder, EveryCountOfAFullQuery) {
    // Each count up to the ranked limit: the rank loops are unrolled per block of 8 (plain) or
    // 16 (AVX2) keys, so every padding length is a path of its own.
    std::mt19937 rng(7);
    // The same over spans too wide for 16-bit offsets, ranked on the whole serials (blocks of
    // 4 plain, 8 with AVX2); with AVX2, spans below 2^26 go through the sorting network, whose
    // register count also changes with the count.
    for (const std::uint32_t span : {0xffffu, (1u << 26) - 2, 0x7fffffffu})
        for (size_t count = 2; count <= kQueryHits; ++count) {
            const std::vector<std::uint32_t> serials = Serials(rng, count, 1000, span, count % 2 == 0);
            ASSERT_EQ(Sorted(serials), Expected(serials)) << count << " hits over " << span;
        }
}

TEST(PhysicsHitOrder, CrowdedBucketsAndEdgeCounts) {
    EXPECT_TRUE(Sorted(nullptr, 0).empty());
    const std::uint32_t one = 42;
    EXPECT_EQ(Sorted(&one, 1), std::vector<std::uint32_t>{0});

    // Serials bunched at one end of a wide span with a lone one far away: nearly all fall in
    // the first bucket, which is then sorted on its own (and must still come out right).
    std::mt19937 rng(9);
    for (const size_t bunched : {17u, 100u, 1500u}) {
        std::vector<std::uint32_t> serials =
            Serials(rng, bunched, 1000, static_cast<std::uint32_t>(bunched * 3), false);
        serials.push_back(4000000000u);
        std::shuffle(serials.begin(), serials.end(), rng);
        ASSERT_EQ(Sorted(serials), Expected(serials)) << bunched << " bunched";
    }
    // One bucket filled exactly to the 64 hits a bucket has room for on the AVX2 path, and
    // one past it (that pass then gives up and the counting pass sorts them): a run of
    // consecutive serials at the bottom, the rest spread thinly over a wide span above.
    for (const std::uint32_t run : {63u, 64u, 65u}) {
        std::vector<std::uint32_t> serials(run);
        std::iota(serials.begin(), serials.end(), 5000u);
        const std::vector<std::uint32_t> spread = Serials(rng, 200 - run, 5000 + (1u << 18), 1u << 20, true);
        serials.insert(serials.end(), spread.begin(), spread.end());
        std::shuffle(serials.begin(), serials.end(), rng);
        ASSERT_EQ(Sorted(serials), Expected(serials)) << run << " in the first bucket";
    }
    // Already in order and reversed.
    std::vector<std::uint32_t> rising(500);
    std::iota(rising.begin(), rising.end(), 7u);
    EXPECT_EQ(Sorted(rising), Expected(rising));
    std::vector<std::uint32_t> falling(rising.rbegin(), rising.rend());
    EXPECT_EQ(Sorted(falling), Expected(falling));
    falling.resize(50);
    EXPECT_EQ(Sorted(falling), Expected(falling)) << "reversed, ranked";
}

}  // namespace
