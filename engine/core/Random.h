#pragma once
#include <cstdint>
#include <random>

namespace velmora {

// The game's one random generator, seeded so runs can be replayed. Both ends of a
// range are included. The generator is the standard's mt19937_64, whose output the
// standard fixes; the mapping of its bits to ranges is our own (the standard
// distributions differ between standard libraries), so a seed gives the same draws
// everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    int range_int(int lo, int hi);          // uniform in [lo, hi]; lo when hi < lo
    float range_float(float lo, float hi);  // uniform in [lo, hi]; lo when hi <= lo

    // The mappings, for any source of 64 random bits.
    //
    // An unbiased draw in [0, n) for n >= 1: the high half of bits * n, redrawing the
    // few low halves that would favour some values (D. Lemire, "Fast random integer
    // generation in an interval", 2019).
    template <class Bits>
    static std::uint64_t below(Bits&& next, std::uint64_t n) {
        std::uint64_t high, low;
        multiply(next(), n, high, low);
        if (low < n) {
            const std::uint64_t threshold = (0 - n) % n;
            while (low < threshold) multiply(next(), n, high, low);
        }
        return high;
    }
    // bits / 2^64, in [0, 1): the largest double below 1 when rounding would reach 1.
    static double unit(std::uint64_t bits);
    // The 128-bit product a * b as its high and low halves.
    static void multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
        const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
        low = (mid << 32) | (p00 & 0xffffffffu);
        high = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace velmora
