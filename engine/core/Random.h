#pragma once
#include <cstdint>
#include <random>

namespace velmora {

// The game's one random generator, seeded so runs can be replayed. Both ends of a
// range are included.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    int range_int(int lo, int hi);          // uniform in [lo, hi]; lo when hi < lo
    float range_float(float lo, float hi);  // uniform in [lo, hi]

private:
    std::mt19937_64 gen_;
};

}  // namespace velmora
