#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>

// Small signal-processing parts the game's sound synthesis is built from: a noise source,
// one-pole and biquad filters, and a decaying envelope. All work on float samples.
namespace velmora::audio {

constexpr float kPi = std::numbers::pi_v<float>;

// White noise in [-1, 1] from a 32-bit xorshift: the same seed gives the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : s_(seed ? seed : 1u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    float uniform() { return 0.5f * (next() + 1.0f); }  // [0, 1]

private:
    std::uint32_t s_;
};

// One-pole low-pass; high() gives the matching high-pass of the same input.
class OnePole {
public:
    void set(float cutoff_hz, float rate) { a_ = 1.0f - std::exp(-2.0f * kPi * cutoff_hz / rate); }
    float low(float x) { return y_ += a_ * (x - y_); }
    float high(float x) { return x - low(x); }

private:
    float a_ = 1, y_ = 0;
};

// A biquad (the usual cookbook forms), transposed direct form II.
class Biquad {
public:
    void lowpass(float hz, float q, float rate) { design(hz, q, rate, 0); }
    void highpass(float hz, float q, float rate) { design(hz, q, rate, 1); }
    void bandpass(float hz, float q, float rate) { design(hz, q, rate, 2); }  // 0 dB peak
    float run(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    void design(float hz, float q, float rate, int kind) {
        hz = std::fmin(hz, 0.45f * rate);
        const float w = 2.0f * kPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        if (kind == 0) {
            b0_ = b2_ = (1.0f - c) * 0.5f / a0;
            b1_ = (1.0f - c) / a0;
        } else if (kind == 1) {
            b0_ = b2_ = (1.0f + c) * 0.5f / a0;
            b1_ = -(1.0f + c) / a0;
        } else {
            b0_ = alpha / a0;
            b1_ = 0;
            b2_ = -alpha / a0;
        }
        a1_ = -2.0f * c / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Exponential decay: trigger() sets the level, each sample multiplies it down.
class Decay {
public:
    void set(float seconds, float rate) { k_ = std::exp(-1.0f / (seconds * rate)); }
    void trigger(float level) { v_ = level; }
    void add(float level) { v_ += level; }
    float next() { return v_ *= k_; }
    float value() const { return v_; }

private:
    float k_ = 0.99f, v_ = 0;
};

}  // namespace velmora::audio
