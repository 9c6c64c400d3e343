#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Random.h"

using namespace velmora;

namespace {

// A source that yields the given words in turn.
struct Words {
    std::vector<std::uint64_t> words;
    std::size_t next = 0;
    std::uint64_t operator()() { return words.at(next++); }
};

}  // namespace

// The generator's output is fixed by the C++ standard (the 10000th output of a
// default-seeded engine), so the draws depend only on our own mapping.
TEST(RandomGenerator, MatchesTheStandardsReferenceOutputs) {
    std::mt19937 a;
    std::mt19937_64 b;
    a.discard(9999);
    b.discard(9999);
    EXPECT_EQ(a(), 4123659995u);
    EXPECT_EQ(b(), 9981545732273789042ull);
}

TEST(RandomMapping, IntegersReachBothEndsAndRedrawTheBiasedLowWords) {
    const std::uint64_t top = ~std::uint64_t(0);
    struct Case {
        std::vector<std::uint64_t> words;
        std::uint64_t n, expect;
        std::size_t used;
    } cases[] = {
        {{0}, 4, 0, 1},                                      // lowest word: the low end
        {{top}, 4, 3, 1},                                    // highest word: the high end
        {{std::uint64_t(1) << 63}, 4, 2, 1},                 // half way
        {{top}, 1, 0, 1},                                    // one value
        {{top}, top, top - 1, 1},                            // the widest range
        {{0, 5}, 3, 0, 2},                                   // low half 0 < 2^64 mod 3: drawn again
        {{std::uint64_t(1) << 62, 7}, 3, 0, 1},              // 2^62 * 3: low half 2^62, kept
        {{0, 0, top}, 6, 5, 3},                              // redrawn twice
    };
    for (const Case& c : cases) {
        Words w{c.words};
        EXPECT_EQ(Random::below(w, c.n), c.expect) << "n " << c.n << ", first word " << c.words[0];
        EXPECT_EQ(w.next, c.used) << "n " << c.n << ", first word " << c.words[0];
    }
}

TEST(RandomMapping, UnitStaysBelowOne) {
    EXPECT_EQ(Random::unit(0), 0.0);
    EXPECT_EQ(Random::unit(std::uint64_t(1) << 63), 0.5);
    EXPECT_LT(Random::unit(~std::uint64_t(0)), 1.0);  // 2^64 - 1 rounds to 2^64 as a double
    EXPECT_EQ(Random::unit(~std::uint64_t(0)), std::nextafter(1.0, 0.0));
}

TEST(RandomMapping, ProductHalves) {
    std::uint64_t high, low;
    Random::multiply(~std::uint64_t(0), ~std::uint64_t(0), high, low);
    EXPECT_EQ(high, ~std::uint64_t(0) - 1);
    EXPECT_EQ(low, 1u);
    Random::multiply(std::uint64_t(1) << 32, std::uint64_t(1) << 32, high, low);
    EXPECT_EQ(high, 1u);
    EXPECT_EQ(low, 0u);
}

// Draws of seed 7, pinned: every standard library must give these.
TEST(RandomDraws, ASeedGivesThePinnedDraws) {
    Random r(7);
    std::vector<int> small, wide;
    for (int k = 0; k < 6; ++k) small.push_back(r.range_int(0, 3));
    for (int k = 0; k < 4; ++k) wide.push_back(r.range_int(-1000000, 1000000));
    EXPECT_EQ(small, (std::vector<int>{3, 3, 0, 3, 0, 0}));
    EXPECT_EQ(wide, (std::vector<int>{665046, 801421, -485684, 435812}));
    std::vector<float> f;
    for (int k = 0; k < 4; ++k) f.push_back(r.range_float(0.25f, 2.0f));
    EXPECT_EQ(f, (std::vector<float>{1.57255375f, 1.29333031f, 0.945529521f, 0.789925277f}));
}

TEST(RandomDraws, FullIntRangeAndEmptyRanges) {
    Random r(3);
    for (int k = 0; k < 100; ++k) (void)r.range_int(INT32_MIN, INT32_MAX);  // no overflow
    EXPECT_EQ(r.range_int(5, 5), 5);
    EXPECT_EQ(r.range_int(5, 4), 5);
    EXPECT_EQ(r.range_float(1.5f, 1.5f), 1.5f);
    EXPECT_EQ(r.range_float(2.0f, 1.0f), 2.0f);
}
