#include "engine/core/Clock.h"

namespace velmora {

void Clock::advance(double unscaled_dt) {
    unscaled_delta_ = to_ticks(unscaled_dt);
    unscaled_ += unscaled_delta_;
    delta_ = std::llround(double(unscaled_delta_) * scale_);
    time_ += delta_;
    ++frame_;
}

void Clock::advance_to(Ticks target) {
    Ticks d = target - time_;
    if (d < 0) d = 0;
    unscaled_delta_ = scale_ > 0 ? std::llround(double(d) / scale_) : 0;
    unscaled_ += unscaled_delta_;
    delta_ = d;
    time_ += d;  // exact, so sequence steps land on their due times
    ++frame_;
}

}  // namespace velmora
