#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/Dsp.h"

namespace velmora::audio {

// A six-cylinder four-stroke diesel, synthesised sample by sample: every cylinder firing
// is a pressure pulse into two exhaust resonances (one tuned for idle, one for high
// revolutions, crossfaded by engine speed), with a knock of filtered noise whose
// strength follows the load, mechanical noise, intake roar and a turbo whine. Engine
// speed and load glide to their targets, so no change is heard as a step.
//
// set_target() may be called from the game's thread while render() runs on the audio
// thread.
class Diesel {
public:
    static constexpr float kIdleRpm = 650, kMaxRpm = 2300;
    static constexpr int kCylinders = 6;

    explicit Diesel(float rate, std::uint32_t seed = 7);

    // rpm in [kIdleRpm, kMaxRpm]; load in [0, 1] (0 coasting, 1 full throttle).
    void set_target(float rpm, float load);
    // Jumps to the target at once (a freshly started engine, a test).
    void settle();
    // Adds nothing: writes `frames` mono samples.
    void render(float* out, int frames);

    float rpm() const { return rpm_; }
    float load() const { return load_; }
    // Cylinder firings per second: the engine's fundamental.
    static float firing_hz(float rpm) { return rpm / 60.0f * float(kCylinders) / 2.0f; }

    // Engine speed of a bus with an automatic gearbox at this road speed and throttle:
    // idle at rest, rising with speed, a little higher under throttle.
    static float rpm_for(float speed_kmh, float max_speed_kmh, float throttle);

private:
    float sample();

    float rate_;
    std::atomic<float> target_rpm_{kIdleRpm}, target_load_{0};
    float rpm_ = kIdleRpm, load_ = 0;
    float rpm_glide_, load_glide_;
    double phase_ = 0;  // position in the engine's cycle (two turns), [0, 1)
    int next_cylinder_ = 0;
    std::array<float, kCylinders> cylinder_gain_{};
    Noise noise_;
    Decay pulse_, knock_;
    OnePole pulse_shape_, body_;
    Biquad idle_pipe_, high_pipe_, knock_band_, mech_band_, intake_;
    OnePole out_dc_;
    double whine_phase_ = 0;
    int retune_ = 0;
};

}  // namespace velmora::audio
