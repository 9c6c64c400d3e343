#pragma once
#include <cstdint>

namespace velmora {

// Game time. Scaled time runs at `time_scale` times the unscaled time; every wait of
// the game's sequences is in scaled time.
class Clock {
public:
    double time() const { return time_; }                 // scaled seconds since the run began
    double delta_time() const { return delta_; }          // scaled length of this frame
    double unscaled_time() const { return unscaled_; }
    double unscaled_delta_time() const { return unscaled_delta_; }
    double time_scale() const { return scale_; }
    std::uint64_t frame() const { return frame_; }

    // Advances by one frame of `unscaled_dt` real seconds.
    void advance(double unscaled_dt);
    // Advances so that scaled time lands exactly on `target` (used to cut frames short).
    void advance_to(double target);
    void set_time_scale(double s) { scale_ = s; }

private:
    double time_ = 0, delta_ = 0, unscaled_ = 0, unscaled_delta_ = 0, scale_ = 1;
    std::uint64_t frame_ = 0;
};

}  // namespace velmora
