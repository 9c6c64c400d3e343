/*
 * Synthesises an engine note one sample at a time. The controlling side stores clamped targets in
 * two atomics; sample() glides towards them, advances a cycle phase and, as that phase enters
 * another sixth, feeds the pulse and knock envelopes that excite the filters. The layers are then
 * summed, scaled and stripped of their offset. Filter and phase state carries over between
 * render() calls, so splitting the output into blocks leaves no seam.
 */
#include "engine/audio/Diesel.h"

#include <algorithm>
#include <cmath>

namespace velmora::audio {

Diesel::Diesel(float rate, std::uint32_t seed) : rate_(rate), noise_(seed) {
    rpm_glide_ = 1.0f - std::exp(-1.0f / (0.35f * rate));   // engine speed follows in about a third of a second
    load_glide_ = 1.0f - std::exp(-1.0f / (0.12f * rate));
    // A second generator draws the cylinder gains, 0.93 to 1.07, so noise_ still starts at its own
    // seed. The gains stay fixed afterwards, which makes the unevenness repeat with each cycle.
    Noise n(seed * 2654435761u + 1);
    for (float& g : cylinder_gain_) g = 0.93f + 0.14f * n.uniform();
    pulse_.set(0.0035f, rate);
    knock_.set(0.0025f, rate);
    pulse_shape_.set(900.0f, rate);
    body_.set(260.0f, rate);
    idle_pipe_.bandpass(95.0f, 2.5f, rate);
    high_pipe_.bandpass(210.0f, 2.0f, rate);
    knock_band_.bandpass(2600.0f, 0.9f, rate);
    mech_band_.bandpass(5200.0f, 0.8f, rate);
    intake_.bandpass(650.0f, 0.7f, rate);
    out_dc_.set(18.0f, rate);
}

void Diesel::set_target(float rpm, float load) {
    target_rpm_.store(std::clamp(rpm, kIdleRpm, kMaxRpm), std::memory_order_relaxed);
    target_load_.store(std::clamp(load, 0.0f, 1.0f), std::memory_order_relaxed);
}

// Writes the plain floats that sample() also writes, so it must not run while another thread is in
// render().
void Diesel::settle() {
    rpm_ = target_rpm_.load(std::memory_order_relaxed);
    load_ = target_load_.load(std::memory_order_relaxed);
}

float Diesel::rpm_for(float speed_kmh, float max_speed_kmh, float throttle) {
    // Reverse counts like forward, and the floor of 1 prevents division by zero. At 25 of 100 km/h
    // under full throttle x is 0.41 + 0.18 = 0.59, about 1624 rpm.
    const float v = std::clamp(std::fabs(speed_kmh) / std::max(1.0f, max_speed_kmh), 0.0f, 1.0f);
    const float t = std::clamp(throttle, 0.0f, 1.0f);
    const float x = std::clamp(0.82f * std::sqrt(v) + 0.18f * t, 0.0f, 1.0f);
    return kIdleRpm + (kMaxRpm - kIdleRpm) * x;
}

void Diesel::render(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (retune_-- <= 0) {
            // The pipes' resonances stretch a little with engine speed; retuned every
            // 64 samples, which is far too fine to hear.
            retune_ = 64;
            const float x = (rpm_ - kIdleRpm) / (kMaxRpm - kIdleRpm);
            idle_pipe_.bandpass(90.0f + 40.0f * x, 2.5f, rate_);
            high_pipe_.bandpass(180.0f + 120.0f * x, 2.0f, rate_);
        }
        out[i] = sample();
    }
}

float Diesel::sample() {
    rpm_ += (target_rpm_.load(std::memory_order_relaxed) - rpm_) * rpm_glide_;
    load_ += (target_load_.load(std::memory_order_relaxed) - load_) * load_glide_;
    const float x = std::clamp((rpm_ - kIdleRpm) / (kMaxRpm - kIdleRpm), 0.0f, 1.0f);

    // The cycle: cylinder k fires at k/6 of it.
    phase_ += double(rpm_) / 120.0 / double(rate_);
    if (phase_ >= 1.0) phase_ -= 1.0;
    // At 650 rpm the phase makes 5.42 cycles a second, so this index changes 32.5 times a second.
    // The min() holds it at 5 should the product round up to 6.
    const int due = std::min(kCylinders - 1, int(phase_ * kCylinders));
    if (due != next_cylinder_) {
        next_cylinder_ = due;
        const float g = cylinder_gain_[std::size_t(due)] * (1.0f + 0.03f * noise_.next());
        pulse_.add(g * (0.55f + 0.45f * load_));
        // Diesel clatter: loudest under load at low speed.
        knock_.add(g * (0.25f + 0.75f * load_) * (1.0f - 0.45f * x));
    }

    const float n = noise_.next();
    const float p = pulse_shape_.low(pulse_.next());
    const float k = knock_.next() * n;

    // Layers, crossfaded by engine speed at equal power.
    const float idle_gain = std::cos(0.5f * kPi * x), high_gain = std::sin(0.5f * kPi * x);
    const float body = body_.low(p) * 3.0f;
    const float pipes = idle_pipe_.run(p) * 5.0f * idle_gain + high_pipe_.run(p) * 4.0f * high_gain;
    const float knock = knock_band_.run(k) * (1.4f + 0.8f * load_);
    const float mech = mech_band_.run(n) * (0.010f + 0.018f * x);
    const float intake = intake_.run(n) * (0.015f + 0.05f * load_ * (0.3f + x));
    whine_phase_ += double(900.0f + 2.2f * rpm_) / double(rate_);
    whine_phase_ -= std::floor(whine_phase_);
    const float whine = std::sin(float(2.0 * 3.14159265358979 * whine_phase_)) * 0.008f * load_ * x;

    // Scaled so the loudest engine peaks a few dB under full scale.
    const float level = 0.2f * (0.45f + 0.3f * load_ + 0.25f * x);
    const float y = (body + pipes + knock + mech + intake + whine) * level;
    // The firing pulses are all positive and would push the mix off centre; the high-pass removes
    // that offset.
    return out_dc_.high(y);
}

}  // namespace velmora::audio
