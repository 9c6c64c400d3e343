#include "engine/core/Clock.h"

namespace velmora {

void Clock::advance(double unscaled_dt) {
    unscaled_delta_ = unscaled_dt;
    unscaled_ += unscaled_dt;
    delta_ = unscaled_dt * scale_;
    time_ += delta_;
    ++frame_;
}

void Clock::advance_to(double target) {
    double d = target - time_;
    if (d < 0) d = 0;
    unscaled_delta_ = scale_ > 0 ? d / scale_ : 0;
    unscaled_ += unscaled_delta_;
    delta_ = d;
    time_ = target;  // exact, so sequence steps land on their due times
    ++frame_;
}

}  // namespace velmora
