/*
 * Synthesises named sound effects from code instead of reading recordings. A recipe starts from a
 * silent mono buffer, and small generators add their layers into it at given times, so layers may
 * overlap freely. The buffer is then moved into a Pcm, and some looping recipes also fold an
 * overhang back onto their start. A table maps each name to its recipe and a loop flag, and the
 * public functions only look things up there. Random detail comes from generators seeded with
 * constants, so an effect comes out the same on each call.
 */
#include "engine/audio/Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include "engine/audio/Diesel.h"
#include "engine/audio/Dsp.h"
#include "engine/audio/Levels.h"

namespace velmora::audio {

namespace {

constexpr float kRate = 44100.0f;

// A silent mono buffer that the generators add into. Positions are clamped by at(), but operator[]
// is unchecked, so loops must take their bounds from at() or size().
struct Sound {
    std::vector<float> s;
    explicit Sound(float seconds) : s(std::size_t(seconds * kRate), 0.0f) {}
    // Negative times are raised to 0 before the conversion to an unsigned index, and late ones
    // stop at the end of the buffer. In a 2 s sound, at(0.5) is 22050 and at(3) is 88200, one past
    // the last sample.
    std::size_t at(float t) const { return std::min(s.size(), std::size_t(std::max(0.0f, t) * kRate)); }
    float& operator[](std::size_t i) { return s[i]; }
    std::size_t size() const { return s.size(); }
};

// Takes the phase in whole turns, not radians: sine(0.25) is 1. Callers can therefore pass
// frequency times seconds, or a sum of frequency over rate.
float sine(double phase) { return float(std::sin(2.0 * 3.14159265358979 * phase)); }

// Filters tuned once, at the effects' rate.
Biquad low_pass(float hz, float q = 0.7f) {
    Biquad f;
    f.lowpass(hz, q, kRate);
    return f;
}
Biquad high_pass(float hz, float q = 0.7f) {
    Biquad f;
    f.highpass(hz, q, kRate);
    return f;
}
Biquad band_pass(float hz, float q) {
    Biquad f;
    f.bandpass(hz, q, kRate);
    return f;
}

// A bell or chime: inharmonic partials, each decaying at its own rate.
void bell(Sound& out, float t0, float hz, float amp, float decay) {
    static const float ratio[] = {1.0f, 2.0f, 2.76f, 5.4f};
    static const float level[] = {1.0f, 0.45f, 0.3f, 0.12f};
    for (std::size_t i = out.at(t0); i < out.size(); ++i) {
        const float t = float(i) / kRate - t0;
        float v = 0;
        // Partial k dies away k + 1 times as fast as the fundamental, so the tone starts bright
        // and ends nearly pure. With a decay of 0.3 s the fourth partial has a time constant of
        // 0.075 s.
        for (int k = 0; k < 4; ++k) v += level[k] * sine(hz * ratio[k] * t) * std::exp(-t * (1.0f + k) / decay);
        const float attack = std::min(1.0f, t / 0.003f);
        out[i] += amp * attack * v;
        // At six decay times even the fundamental is down to about 0.0025 of its level, so the
        // rest can be skipped.
        if (t > 6 * decay) break;
    }
}

// A tone with harmonics (a buzzy reed when `bright` is near 1), with attack and release.
void buzz(Sound& out, float t0, float seconds, float hz0, float hz1, float amp, float bright, float vibrato = 0) {
    double phase = 0;
    const std::size_t a = out.at(t0), b = out.at(t0 + seconds);
    for (std::size_t i = a; i < b; ++i) {
        const float t = float(i - a) / kRate, x = t / seconds;
        const float hz = hz0 + (hz1 - hz0) * x;
        // The phase is summed step by step because the pitch may glide. Multiplying the changing
        // frequency by t would bend the pitch further than hz1.
        phase += (hz * (1.0f + vibrato * sine(5.5 * t))) / kRate;
        float v = 0;
        // Harmonic k has the strength bright^(k-1) / k, so at 0.25 the second is 0.125 and at 1
        // the series nears a sawtooth. The twelfth must stay below half the rate, which limits the
        // note to about 1837 Hz before it aliases.
        for (int k = 1; k <= 12; ++k) v += std::pow(bright, float(k - 1)) * sine(phase * k) / float(k);
        // The smallest ramp wins: 30 ms up, 60 ms down. A tone shorter than 90 ms does not reach
        // full level; one of 45 ms peaks at a half.
        const float env = std::min({1.0f, t / 0.03f, (seconds - t) / 0.06f});
        out[i] += amp * env * v;
    }
}

// A burst of filtered noise with an attack and an exponential decay.
void burst(Sound& out, Noise& n, float t0, float attack, float decay, float amp, float lo_hz, float hi_hz) {
    Biquad hp = high_pass(lo_hz), lp = low_pass(hi_hz);
    for (std::size_t i = out.at(t0); i < out.size(); ++i) {
        const float t = float(i) / kRate - t0;
        const float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-t / decay);
        out[i] += amp * env * lp.run(hp.run(n.next()));
        // The number of noise values drawn depends on this cut-off. Changing the decay or attack
        // of one burst therefore shifts the random values that later layers take from the same
        // generator.
        if (t > 8 * decay + attack) break;
    }
}

// A resonant knock (wood, metal, a stone): noise exciting a narrow band.
void knock(Sound& out, Noise& n, float t0, float hz, float q, float decay, float amp) {
    Biquad band = band_pass(hz, q);
    for (std::size_t i = out.at(t0); i < out.size(); ++i) {
        const float t = float(i) / kRate - t0;
        // Noise goes in for the first 4 ms only; after that the filter rings on by itself. Both
        // the filter's own ringing, longer for a higher q, and the decay envelope shorten the
        // tail.
        const float exc = t < 0.004f ? n.next() : 0.0f;
        out[i] += amp * band.run(exc) * std::exp(-t / decay) * 6.0f;
        if (t > 8 * decay) break;
    }
}

// A bird's chirp: a sine sweeping from hz0 to hz1 with a quick warble.
void chirp(Sound& out, float t0, float seconds, float hz0, float hz1, float amp, float warble = 0) {
    double phase = 0;
    const std::size_t a = out.at(t0), b = out.at(t0 + seconds);
    for (std::size_t i = a; i < b; ++i) {
        const float t = float(i - a) / kRate, x = t / seconds;
        // The warble is a swing in Hz, 38 times a second, added to the sweep: 500 moves the pitch
        // by up to 500 Hz either way.
        phase += (hz0 + (hz1 - hz0) * x + warble * sine(38.0 * t)) / kRate;
        // The half-sine envelope is zero at both ends, so even a chirp of a few milliseconds
        // starts and stops without a click.
        out[i] += amp * std::sin(kPi * x) * sine(phase);
    }
}

void ambience_wind(Sound& out, Noise& n, float amp, float hz) {
    Biquad lp = low_pass(hz);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // The gain drifts between 0.4 and 1.0 over about 7.7 s, which keeps the noise from
        // sounding static.
        out[i] += amp * (0.7f + 0.3f * sine(0.13 * t)) * lp.run(n.next());
    }
}

// Takes over the sample storage, so the Sound must not be used afterwards.
Pcm to_pcm(Sound&& s) {
    Pcm p;
    p.rate = int(kRate);
    p.channels = 1;
    p.samples = std::move(s.s);
    return p;
}

// A loop: made longer than its length, then the overhang is folded onto the start.
Pcm loop_of(Sound&& s, float loop_seconds) {
    Pcm p = to_pcm(std::move(s));
    return fold_loop(p, 0.0, loop_seconds);
}

// An outdoor loop of `loop` seconds (made `overhang` seconds longer) over a bed of wind
// at `wind` level, low-passed at `wind_hz`; `add` puts what is heard over it.
template <class F>
Pcm outdoor_loop(float loop, float overhang, std::uint32_t seed, float wind, float wind_hz, F&& add) {
    Sound s(loop + overhang);
    Noise n(seed);
    ambience_wind(s, n, wind, wind_hz);
    // The wind has already drawn one noise value per sample, overhang included. A change to either
    // length therefore alters the random choices that `add` makes from the same generator.
    add(s, n);
    return loop_of(std::move(s), loop);
}

// Knocks of one resonance each, in a sound of `seconds`: ticks, clicks.
struct Tap {
    float t0, hz, q, decay, amp;
};
Pcm taps(float seconds, std::uint32_t seed, std::initializer_list<Tap> list) {
    Sound s(seconds);
    Noise n(seed);
    for (const Tap& k : list) knock(s, n, k.t0, k.hz, k.q, k.decay, k.amp);
    return to_pcm(std::move(s));
}

Pcm ring() {
    Sound s(2.0f);
    // Two strokes of 0.4 s, then silence up to 2 s. The buffer's length sets the repeat of the
    // ring, and its silent end needs no folding.
    for (float t0 : {0.0f, 0.6f}) {
        for (std::size_t i = s.at(t0); i < s.at(t0 + 0.4f); ++i) {
            const float t = float(i) / kRate - t0;
            const float clapper = 0.6f + 0.4f * sine(22.0 * t);
            const float env = std::min({1.0f, t / 0.005f, (0.4f - t) / 0.02f});
            s[i] += 0.3f * env * clapper * (sine(1250.0 * t) + 0.8f * sine(1530.0 * t) + 0.2f * sine(2500.0 * t));
        }
    }
    return to_pcm(std::move(s));
}

Pcm beep(float hz, float seconds) {
    // The extra 0.05 s leaves silence after the release, so that rounding of the length cannot cut
    // the tone short.
    Sound s(seconds + 0.05f);
    buzz(s, 0.0f, seconds, hz, hz, 0.3f, 0.25f);
    return to_pcm(std::move(s));
}

// The ticks sit half a second apart in a one-second buffer, so the beat stays even across the loop
// point.
Pcm clock_tick() { return taps(1.0f, 5, {{0.0f, 3100.0f, 8.0f, 0.015f, 0.5f}, {0.5f, 2300.0f, 8.0f, 0.015f, 0.4f}}); }

// Pneumatic doors: the air valve's hiss, the leaves sliding, and the stop at the end.
Pcm door(bool opening) {
    Sound s(1.6f);
    Noise n(opening ? 11 : 12);
    burst(s, n, 0.0f, 0.02f, opening ? 0.35f : 0.2f, 0.5f, 2500.0f, 9000.0f);
    Biquad slide = band_pass(opening ? 420.0f : 380.0f, 1.2f);
    // The slide runs from `a` to `b`, and the knocks below start at `b`; changing `b` moves the
    // stop along with the slide.
    const float a = 0.12f, b = opening ? 1.05f : 0.85f;
    for (std::size_t i = s.at(a); i < s.at(b); ++i) {
        // Here t runs from 0 to 1 over the slide, not in seconds, so the half-sine swell fits both
        // the opening and the shorter closing.
        const float t = (float(i) / kRate - a) / (b - a);
        s[i] += 0.35f * std::sin(kPi * t) * (0.8f + 0.2f * sine(31.0 * t)) * slide.run(n.next());
    }
    // The leaves meet (or reach their stop): a thump and a rattle.
    knock(s, n, b, 90.0f, 3.0f, 0.09f, 0.9f);
    knock(s, n, b + 0.005f, 760.0f, 6.0f, 0.05f, 0.25f);
    if (!opening) burst(s, n, b + 0.1f, 0.01f, 0.12f, 0.18f, 3000.0f, 8000.0f);
    return to_pcm(std::move(s));
}

Pcm chime(bool up) {
    Sound s(1.8f);
    // Up goes from 659.3 to 783.99 Hz, down from 783.99 to 523.25 Hz. The second note enters while
    // the first still rings, and the two add.
    bell(s, 0.0f, up ? 659.3f : 783.99f, 0.3f, 0.35f);
    bell(s, 0.45f, up ? 783.99f : 523.25f, 0.3f, 0.45f);
    return to_pcm(std::move(s));
}

Pcm seatbelt() {
    Sound s(1.4f);
    Noise n(21);
    knock(s, n, 0.0f, 2400.0f, 5.0f, 0.02f, 0.7f);
    knock(s, n, 0.09f, 3300.0f, 6.0f, 0.03f, 0.9f);
    bell(s, 0.35f, 880.0f, 0.18f, 0.3f);
    return to_pcm(std::move(s));
}

Pcm applause(float seconds) {
    Sound s(seconds);
    Noise n(31);
    float t = 0;
    while (t < seconds - 0.05f) {
        const float x = t / seconds;
        // The swell rises over the first 15% and falls over the last 25%. In 3 s of applause that
        // is 0.45 s up and 0.75 s down, so a clap at 0.225 s has half strength.
        const float swell = std::min(1.0f, x / 0.15f) * std::min(1.0f, (1.0f - x) / 0.25f);
        const float hz = 900.0f + 1800.0f * n.uniform();
        burst(s, n, t, 0.0008f, 0.007f + 0.006f * n.uniform(), 0.5f * swell * (0.5f + 0.5f * n.uniform()), hz * 0.6f,
              hz * 2.5f);
        // The logarithm turns an even draw into irregular gaps, as independent clappers would
        // leave: a draw of 0.5 waits 15 ms. The floor of 1e-4 keeps the logarithm finite and the
        // gap to about 0.2 s at most.
        t += -std::log(std::max(1e-4f, n.uniform())) / 45.0f;  // about 45 claps a second
    }
    return to_pcm(std::move(s));
}

Pcm crickets() {
    const float loop = 8.0f;
    return outdoor_loop(loop, 1.0f, 41, 0.05f, 300.0f, [&](Sound& s, Noise&) {
        const struct { float hz, period, phase, amp; } crickets[] = {
            {4300.0f, 0.62f, 0.0f, 0.16f}, {4650.0f, 0.81f, 0.3f, 0.11f}, {3950.0f, 1.13f, 0.55f, 0.08f}};
        // Each cricket repeats a group of three 22 ms pulses at its own period, so the three drift
        // against one another. The groups run past the loop's end to give the folded overhang
        // chirps as well.
        for (const auto& c : crickets)
            for (float t0 = c.phase; t0 < loop + 0.5f; t0 += c.period)
                for (int p = 0; p < 3; ++p) chirp(s, t0 + p * 0.035f, 0.022f, c.hz, c.hz * 1.01f, c.amp);
    });
}

// A car passing: its tyres' roar swells and fades, its engine's note falls (Doppler).
void car_pass(Sound& s, Noise& n, float t0, float seconds, float amp, float hz) {
    Biquad band;
    const std::size_t a = s.at(t0), b = s.at(t0 + seconds);
    double phase = 0;
    for (std::size_t i = a; i < b; ++i) {
        const float x = float(i - a) / float(b - a);
        // A bell curve that is 1 at mid-pass and about 0.002 at either end, so the car enters and
        // leaves without a step. It also drives the filter, which brightens as the car comes near.
        const float near = std::exp(-std::pow((x - 0.5f) * 5.0f, 2.0f));
        // Counting from the car's first sample tunes the filter before its first use; an untuned
        // Biquad passes its input straight through. Retuning keeps the filter's memory, so the
        // sweep is continuous.
        if ((i - a) % 64 == 0) band.bandpass(500.0f + 900.0f * near, 0.8f, kRate);
        const float doppler = 1.06f - 0.12f * x;
        phase += hz * doppler / kRate;
        s[i] += amp * near * (band.run(n.next()) + 0.08f * sine(phase) + 0.04f * sine(phase * 2));
    }
}

Pcm traffic() {
    const float loop = 14.0f;
    // The wind is the distant rumble of the town.
    return outdoor_loop(loop, 4.0f, 51, 0.25f, 180.0f, [&](Sound& s, Noise& n) {
        // A car starts every 1.4 to 3.2 s and lasts 2.5 to 4 s, so passes often overlap.
        for (float t = 0.2f; t < loop + 0.5f; t += 1.4f + 1.8f * n.uniform())
            car_pass(s, n, t, 2.5f + 1.5f * n.uniform(), 0.22f + 0.2f * n.uniform(), 70.0f + 60.0f * n.uniform());
        buzz(s, 5.3f, 0.25f, 415.0f, 415.0f, 0.04f, 0.5f);  // a horn far off
        buzz(s, 5.6f, 0.35f, 415.0f, 415.0f, 0.04f, 0.5f);
    });
}

// A formant-filtered voice for an animal call.
void call(Sound& s, float t0, float seconds, float hz0, float hz1, float f1, float f2, float amp, float tremolo) {
    // The raw voice gets a buffer of its own because the formant filters must shape this call
    // alone, not what is already in `s`.
    Sound v(seconds + 0.01f);
    buzz(v, 0.0f, seconds, hz0, hz1, 1.0f, 0.8f, 0.01f);
    Biquad a = band_pass(f1, 3.0f), b = band_pass(f2, 4.0f);
    for (std::size_t i = 0; i < v.size() && s.at(t0) + i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // At a tremolo of 0.8 the gain swings between 0.2 and 1.0 seven times a second; at 0 it
        // stays at 1.
        const float trem = 1.0f - tremolo * (0.5f + 0.5f * sine(7.0 * t));
        s[s.at(t0) + i] += amp * trem * (a.run(v[i]) + 0.6f * b.run(v[i]));
    }
}

Pcm animals() {
    Sound s(8.0f);
    Noise n(61);
    ambience_wind(s, n, 0.05f, 400.0f);
    // The start times leave a gap after each call, so the animals do not talk over one another; a
    // longer call needs the later ones moved.
    call(s, 0.3f, 1.5f, 115.0f, 92.0f, 320.0f, 750.0f, 0.9f, 0.0f);   // a cow
    call(s, 2.3f, 0.8f, 330.0f, 300.0f, 650.0f, 1600.0f, 0.7f, 0.8f);  // a goat
    call(s, 3.6f, 1.2f, 300.0f, 520.0f, 900.0f, 2400.0f, 0.7f, 0.1f);  // an elephant's trumpet
    call(s, 5.2f, 1.3f, 105.0f, 88.0f, 300.0f, 700.0f, 0.8f, 0.0f);
    call(s, 6.8f, 0.7f, 340.0f, 310.0f, 650.0f, 1600.0f, 0.6f, 0.8f);
    for (float t = 0.1f; t < 7.8f; t += 0.9f + n.uniform()) chirp(s, t, 0.09f, 3200.0f, 4600.0f, 0.08f, 300.0f);
    return to_pcm(std::move(s));
}

Pcm rockfall() {
    Sound s(8.0f);
    Noise n(71);
    Biquad lp = low_pass(130.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float x = float(i) / float(s.size());
        // The square root brings the peak forward: the rumble is loudest a quarter of the way in,
        // at 2 s, and then sinks slowly to nothing at 8 s.
        s[i] += 1.6f * std::sin(kPi * std::sqrt(x)) * lp.run(n.next());
    }
    float t = 0.1f;
    while (t < 7.5f) {
        const float x = t / 8.0f;
        knock(s, n, t, 180.0f + 800.0f * n.uniform(), 4.0f, 0.04f + 0.1f * n.uniform(), 0.5f * std::sin(kPi * x) + 0.05f);
        // Stones fall thickest around x = 0.4, or 3.2 s, where gaps are at most about 0.1 s. At x
        // = 0.9 they can reach 0.23 s.
        t += 0.03f + 0.25f * n.uniform() * (0.3f + std::fabs(x - 0.4f));
    }
    return to_pcm(std::move(s));
}

Pcm rain() {
    const float loop = 10.0f;
    Sound s(loop + 1.0f);
    Noise n(81);
    Biquad hp = high_pass(1200.0f), band = band_pass(5500.0f, 0.6f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        // One draw feeds both filters, so the hiss and the band around 5500 Hz are two colourings
        // of the same noise.
        const float x = n.next();
        s[i] += (0.22f * hp.run(x) + 0.3f * band.run(x)) * (0.9f + 0.1f * sine(0.3 * t));
    }
    for (float t = 0.0f; t < loop + 0.8f; t += 0.01f + 0.05f * n.uniform())  // drops on the roof and the road
        chirp(s, t, 0.012f, 1800.0f + 3000.0f * n.uniform(), 1200.0f + 2000.0f * n.uniform(), 0.08f * n.uniform());
    return loop_of(std::move(s), loop);
}

Pcm thunder(std::uint32_t seed) {
    Sound s(6.0f);
    Noise n(seed);
    burst(s, n, 0.0f, 0.002f, 0.07f, 0.9f, 200.0f, 9000.0f);  // the crack
    Biquad lp = low_pass(160.0f), lp2 = low_pass(420.0f);
    float bumps[4];
    // Four later rolls fall at random between 0.3 and 2.8 s. These times are drawn after the crack
    // has used the generator, so altering the crack's attack or decay moves them too.
    for (float& b : bumps) b = 0.3f + 2.5f * n.uniform();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / kRate;
        float env = std::min(1.0f, t / 0.15f) * std::exp(-t / 1.6f);
        for (float b : bumps) env += 0.5f * std::exp(-std::pow((t - b) / 0.25f, 2.0f));
        const float x = n.next();
        // The brighter band fades with a 0.6 s time constant while the low one follows the
        // envelope alone, so the thunder grows duller as it rolls on.
        s[i] += env * (2.2f * lp.run(x) + 0.3f * lp2.run(x) * std::exp(-t / 0.6f));
    }
    return to_pcm(std::move(s));
}

Pcm birds() {
    const float loop = 12.0f;
    return outdoor_loop(loop, 1.0f, 91, 0.06f, 350.0f, [&](Sound& s, Noise& n) {
        float t = 0.2f;
        while (t < loop + 0.3f) {
            // Kinds 0 and 1 sweep upwards, 1 longer and further, while 2 falls with a warble. A
            // draw of exactly 1 gives kind 3, which the conditionals below turn into a short,
            // plain rising note.
            const int kind = int(n.uniform() * 3.0f);
            const float base = 2200.0f + 2500.0f * n.uniform();
            const int notes = 2 + int(n.uniform() * 5.0f);
            for (int k = 0; k < notes; ++k) {
                const float len = kind == 0 ? 0.05f : kind == 1 ? 0.11f : 0.03f;
                const float up = kind == 1 ? 1.35f : kind == 2 ? 0.8f : 1.12f;
                chirp(s, t, len, base, base * up, 0.18f * (0.4f + 0.6f * n.uniform()), kind == 2 ? 500.0f : 0.0f);
                t += len + 0.03f + 0.04f * n.uniform();
            }
            // Notes within a phrase are 30 to 70 ms apart; this adds the longer pause before the
            // next bird.
            t += 0.4f + 1.3f * n.uniform();
        }
    });
}

Pcm horn() {
    Sound s(1.0f);
    buzz(s, 0.0f, 0.9f, 277.2f, 277.2f, 0.3f, 0.82f);
    buzz(s, 0.0f, 0.9f, 349.2f, 349.2f, 0.26f, 0.82f);
    Pcm p = to_pcm(std::move(s));
    Biquad body = band_pass(900.0f, 0.6f);  // the horn's bell
    // The filter reads the old sample before it is overwritten, so working in place is sound. Half
    // the direct tone is kept and the band around 900 Hz is laid over it.
    for (float& v : p.samples) v = 0.5f * v + 1.2f * body.run(v);
    return p;
}

Pcm starter() {
    Sound s(2.6f);
    Noise n(101);
    // The starter motor cranks the engine over: a whine, beaten by the compressions.
    double phase = 0;
    // Cranking runs to 1.2 s while the engine starts at 1.05 s, so the two overlap for 0.15 s and
    // no gap opens between them.
    for (std::size_t i = 0; i < s.at(1.2f); ++i) {
        const float t = float(i) / kRate;
        const float hz = 150.0f + 40.0f * std::min(1.0f, t / 0.4f);
        phase += hz / kRate;
        const float comp = 0.55f + 0.45f * sine(7.5 * t);
        const float env = std::min(1.0f, t / 0.04f);
        s[i] += env * comp * (0.18f * sine(phase) + 0.09f * sine(phase * 2.0) + 0.06f * sine(phase * 3.0) + 0.05f * n.next());
    }
    // It catches: the diesel flares up and settles to idle.
    Diesel d(kRate, 3);
    std::vector<float> block(256);
    for (std::size_t i = s.at(1.05f); i < s.size(); i += block.size()) {
        const float t = float(i) / kRate - 1.05f;
        // The flare climbs to 1 in 0.35 s and then dies away. At its top the target is 1250 rpm at
        // 0.7 load, but the engine glides after it and so lags behind.
        const float flare = t < 0.35f ? t / 0.35f : std::exp(-(t - 0.35f) / 0.3f);
        d.set_target(Diesel::kIdleRpm + 600.0f * flare, 0.6f * flare + 0.1f);
        d.render(block.data(), int(block.size()));
        // Target and envelope change once per block of 256 samples, about 5.8 ms. The second
        // factor fades the engine out over the last 0.3 s.
        const float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (float(s.size() - i) / kRate) / 0.3f);
        // The last block can reach past the end of the sound, hence the second bound.
        for (std::size_t k = 0; k < block.size() && i + k < s.size(); ++k) s[i + k] += 0.35f * env * block[k];
    }
    return to_pcm(std::move(s));
}

Pcm brake_hiss() {
    Sound s(1.0f);
    Noise n(111);
    burst(s, n, 0.0f, 0.012f, 0.28f, 0.8f, 2500.0f, 11000.0f);
    burst(s, n, 0.0f, 0.005f, 0.06f, 0.4f, 600.0f, 3000.0f);
    return to_pcm(std::move(s));
}

Pcm indicator() { return taps(0.8f, 121, {{0.0f, 1900.0f, 7.0f, 0.012f, 0.6f}, {0.4f, 1250.0f, 7.0f, 0.012f, 0.45f}}); }

Pcm crash() {
    Sound s(2.0f);
    Noise n(131);
    // The sound starts as the bus hits: a heavy thump, bent metal ringing, debris...
    const float hit = 0.005f;
    for (std::size_t i = s.at(hit); i < s.size(); ++i) {
        const float t = float(i) / kRate - hit;
        s[i] += 0.9f * std::exp(-t / 0.12f) * (sine(55.0 * t) + 0.5f * sine(97.0 * t));
        static const float partial[] = {423.0f, 1131.0f, 1794.0f, 2650.0f, 3405.0f};
        // Higher partials are both weaker and shorter: the first has level 0.12 and a time
        // constant of 0.5 s, the fifth 0.024 and 0.1 s.
        for (int k = 0; k < 5; ++k) s[i] += 0.12f / float(k + 1) * std::exp(-t / (0.5f / float(k + 1))) * sine(partial[k] * t);
    }
    burst(s, n, hit, 0.001f, 0.09f, 0.9f, 150.0f, 8000.0f);
    for (int k = 0; k < 14; ++k)
        knock(s, n, hit + 0.05f + 0.9f * n.uniform(), 1500.0f + 4000.0f * n.uniform(), 9.0f, 0.03f, 0.25f * n.uniform());
    // ...and the tyres screech as it slews to a stop.
    Biquad b1, b2;
    const float a = 0.08f, b = 0.9f;
    for (std::size_t i = s.at(a); i < s.at(b); ++i) {
        const float t = float(i) / kRate - a;
        if (i % 32 == 0) {
            // The screech wavers by 160 Hz nine times a second and sinks by 250 Hz each second.
            // The second band lies slightly off the octave, at 2.02 times the pitch, which
            // roughens the sound.
            const float hz = 1500.0f + 160.0f * sine(9.0 * t) - 250.0f * t;
            b1.bandpass(hz, 14.0f, kRate);
            b2.bandpass(hz * 2.02f, 12.0f, kRate);
        }
        const float env = std::min({1.0f, t / 0.04f, (b - a - t) / 0.25f});
        const float x = n.next();
        s[i] += 3.2f * env * (1.5f * b1.run(x) + 0.8f * b2.run(x));
    }
    return to_pcm(std::move(s));
}

// A coin picked up: two quick bright notes, the second a fourth higher.
Pcm coin() {
    Sound s(0.5f);
    bell(s, 0.0f, 987.8f, 0.25f, 0.06f);
    bell(s, 0.07f, 1318.5f, 0.3f, 0.12f);
    return to_pcm(std::move(s));
}

Pcm click() { return taps(0.06f, 141, {{0.0f, 2200.0f, 5.0f, 0.008f, 0.8f}}); }

// `loops` only tells a caller how to play the result; the samples do not depend on it. A recipe
// marked as looping must itself end so that it can be repeated.
struct Entry {
    std::function<Pcm()> make;
    bool loops;
};

// Built on the first call and constant from then on. Lambdas bind the arguments of recipes that
// serve several names, such as the two thunder seeds.
const std::map<std::string, Entry>& table() {
    static const std::map<std::string, Entry> t = {
        {"ring", {ring, true}},
        {"beep", {[] { return beep(660.0f, 0.2f); }, false}},
        {"beephigh", {[] { return beep(990.0f, 0.45f); }, false}},
        {"clocktick", {clock_tick, true}},
        {"dooropen", {[] { return door(true); }, false}},
        {"doorclose", {[] { return door(false); }, false}},
        {"chimeup", {[] { return chime(true); }, false}},
        {"chimedown", {[] { return chime(false); }, false}},
        {"seatbelt", {seatbelt, false}},
        {"applause", {[] { return applause(3.0f); }, false}},
        {"crickets", {crickets, true}},
        {"traffic", {traffic, true}},
        {"animals", {animals, true}},
        {"rockfall", {rockfall, false}},
        {"rain", {rain, true}},
        {"thunder1", {[] { return thunder(151); }, false}},
        {"thunder2", {[] { return thunder(152); }, false}},
        {"birds", {birds, true}},
        {"horn", {horn, false}},
        {"starter", {starter, false}},
        {"brakehiss", {brake_hiss, false}},
        {"indicator", {indicator, true}},
        {"crash", {crash, false}},
        {"click", {click, false}},
        {"coin", {coin, false}},
    };
    return t;
}

}  // namespace

// The names come out in alphabetical order, because the map is sorted by key.
std::vector<std::string> effect_names() {
    std::vector<std::string> names;
    for (const auto& [name, e] : table()) names.push_back(name);
    return names;
}

// An unknown name gives false here, whereas make_effect() throws for it.
bool effect_loops(const std::string& name) {
    auto it = table().find(name);
    return it != table().end() && it->second.loops;
}

// Runs the whole synthesis on each call and stores nothing, so a caller that needs an effect
// repeatedly should keep the Pcm.
Pcm make_effect(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) throw std::invalid_argument("no sound effect named \"" + name + "\"");
    return it->second.make();
}

}  // namespace velmora::audio
