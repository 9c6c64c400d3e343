#include "engine/core/Random.h"

#include <cmath>
#include <limits>

namespace velmora {

int Random::range_int(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Random::range_float(float lo, float hi) {
    if (!(hi > lo)) return lo;
    // uniform_real_distribution excludes its upper end; widen it by one step so hi can come up.
    double top = std::nextafter(double(hi), std::numeric_limits<double>::infinity());
    double v = std::uniform_real_distribution<double>(lo, top)(gen_);
    return v > hi ? hi : float(v);
}

}  // namespace velmora
