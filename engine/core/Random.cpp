/*
 * Maps raw 64-bit draws onto closed ranges. The range methods pull draws from the generator and
 * the static mappings turn one draw into a value; a range with no width returns `lo` without
 * advancing the generator.
 */
#include "engine/core/Random.h"

namespace velmora {

namespace {
// Widened to 64 bits before subtracting, so the full int range does not overflow: INT_MIN to
// INT_MAX gives 2^32.
std::uint64_t span_of(int lo, int hi) { return std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1; }
}  // namespace

int Random::int_of(std::uint64_t bits, int lo, int hi) {
    if (hi <= lo) return lo;
    return int(std::int64_t(lo) + std::int64_t(bits % span_of(lo, hi)));
}

float Random::float_of(std::uint64_t bits, float lo, float hi) {
    if (!(hi > lo)) return lo;
    // The top 53 bits as a fraction from 0 to 1, both included.
    const double u = double(bits >> 11) / double((std::uint64_t(1) << 53) - 1);
    const double v = double(lo) + (double(hi) - double(lo)) * u;
    const float f = float(v);
    return f < lo ? lo : f > hi ? hi : f;
}

int Random::range_int(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t limit = int_limit(span_of(lo, hi));
    std::uint64_t bits = gen_();
    while (bits >= limit) bits = gen_();
    return int_of(bits, lo, hi);
}

float Random::range_float(float lo, float hi) {
    if (!(hi > lo)) return lo;
    return float_of(gen_(), lo, hi);
}

}  // namespace velmora
