#pragma once
#include <cmath>
#include <cstdint>

namespace velmora {

// Game time is counted in whole ticks (microseconds), so two moments that are the same
// in seconds are the same in the clock, whatever the frame lengths that led there.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 1000000;
inline Ticks to_ticks(double seconds) { return std::llround(seconds * double(kTicksPerSecond)); }
inline double to_seconds(Ticks t) { return double(t) / double(kTicksPerSecond); }

// Game time. Scaled time runs at `time_scale` times the unscaled time; every wait of
// the game's sequences is in scaled time.
class Clock {
public:
    double time() const { return to_seconds(time_); }  // scaled seconds since the run began
    Ticks ticks() const { return time_; }               // the same in ticks
    double delta_time() const { return to_seconds(delta_); }  // scaled length of this frame
    Ticks delta_ticks() const { return delta_; }              // the same in ticks
    double unscaled_time() const { return to_seconds(unscaled_); }
    double unscaled_delta_time() const { return to_seconds(unscaled_delta_); }
    double time_scale() const { return scale_; }
    std::uint64_t frame() const { return frame_; }

    // Advances by one frame of `unscaled_dt` real seconds.
    void advance(double unscaled_dt);
    // Advances so that scaled time lands exactly on `target` (used to cut frames short).
    void advance_to(Ticks target);
    void set_time_scale(double s) { scale_ = s; }

private:
    Ticks time_ = 0, delta_ = 0, unscaled_ = 0, unscaled_delta_ = 0;
    double scale_ = 1;
    std::uint64_t frame_ = 0;
};

}  // namespace velmora
