#include "engine/core/Random.h"

#include <cmath>
#include <limits>

namespace velmora {

int Random::range_int(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
    return int(std::int64_t(lo) + std::int64_t(below(gen_, span)));
}

double Random::unit(std::uint64_t bits) {
    double u = double(bits) / 18446744073709551616.0;  // 2^64
    return u < 1.0 ? u : std::nextafter(1.0, 0.0);
}

float Random::range_float(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // Widened by one step above hi so that hi itself can come up.
    const double top = std::nextafter(double(hi), std::numeric_limits<double>::infinity());
    const double v = unit(gen_()) * (top - double(lo)) + double(lo);
    return v > hi ? hi : float(v);
}

}  // namespace velmora
