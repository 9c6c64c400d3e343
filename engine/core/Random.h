#pragma once
#include <cstdint>
#include <random>

namespace velmora {

// The game's one random generator, seeded so runs can be replayed. Both ends of a
// range are included. The generator (mt19937_64) is fixed by the C++ standard, and the
// draws are mapped to ranges here rather than by the library's distributions, whose
// output differs between standard libraries: a seed gives the same run on every build,
// the browser's included.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    int range_int(int lo, int hi);          // uniform in [lo, hi]; lo when hi < lo
    float range_float(float lo, float hi);  // uniform in [lo, hi]

    // The mappings, from one 64-bit draw. An int draw at or past `int_limit(span)` is
    // drawn again, so every value of the range is equally likely.
    static std::uint64_t int_limit(std::uint64_t span) { return UINT64_MAX - UINT64_MAX % span; }
    static int int_of(std::uint64_t bits, int lo, int hi);
    static float float_of(std::uint64_t bits, float lo, float hi);  // bits 0 -> lo, all ones -> hi

private:
    std::mt19937_64 gen_;
};

}  // namespace velmora
