/*
 * Measures and reshapes sounds held in memory: loudness and peak in decibels, gain under a
 * limiter, silence cut from the ends, fades, a tail folded into a loop, and the pitch of a signal.
 * The levelling works as a loop of its own: measure, limit into a second buffer, measure that,
 * correct the gain. Samples are interleaved, so channel c of frame f sits at f * ch + c. No state
 * is kept between calls.
 */
#include "engine/audio/Levels.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace velmora::audio {

namespace {

// For amplitudes, hence 20 * log10; the block powers below are already squared and take 10 *
// log10. The cut at 1e-6 is -120 dB itself, and it keeps zero away from the logarithm.
double to_db(double v) { return v > 1e-6 ? 20.0 * std::log10(v) : -120.0; }

}  // namespace

double loudness_db(const Pcm& pcm) {
    // Counted in samples, not frames, so a block holds whole frames: 2205 for mono at 44.1 kHz,
    // 4410 for stereo.
    const std::size_t block = std::size_t(std::max(1, pcm.rate / 20)) * std::size_t(pcm.channels);
    std::vector<double> power;
    for (std::size_t at = 0; at < pcm.samples.size(); at += block) {
        const std::size_t end = std::min(pcm.samples.size(), at + block);
        double sum = 0;
        for (std::size_t i = at; i < end; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
        // Divides by the block's real length, since the last one may be short.
        power.push_back(sum / double(end - at));
    }
    const double floor = std::pow(10.0, -60.0 / 10.0);
    double mean = 0;
    int n = 0;
    for (double p : power)
        if (p > floor) mean += p, ++n;
    if (n == 0) return -120.0;
    mean /= n;
    // The second gate depends on the mean of the first. With one block at -20 dB (power 0.01) and
    // one at -40 dB (0.0001), the mean is 0.00505 and the gate about 0.00016, so the quiet block
    // drops out and the result is -20 rather than about -23.
    const double relative = mean * std::pow(10.0, -15.0 / 10.0);
    double sum = 0;
    n = 0;
    for (double p : power)
        if (p > floor && p > relative) sum += p, ++n;
    return n ? 10.0 * std::log10(sum / n) : -120.0;
}

double peak_db(const Pcm& pcm) {
    float peak = 0;
    for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
    return to_db(peak);
}

namespace {

// Applies `gain`, holding peaks under `ceiling` (linear) with a limiter that looks 5 ms
// ahead and lets go over 80 ms.
void limit(const Pcm& in, Pcm& out, float gain, float ceiling) {
    const std::size_t ch = std::size_t(in.channels), frames = in.frames();
    std::vector<float> need(frames, 1.0f);  // the gain each frame needs to stay under
    for (std::size_t f = 0; f < frames; ++f) {
        float peak = 0;
        for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(in.samples[f * ch + c] * gain));
        if (peak > ceiling) need[f] = ceiling / peak;
    }
    // 5 ms in frames: 220 at 44.1 kHz.
    const std::size_t ahead = std::size_t(std::max(1, in.rate / 200));
    std::vector<float> g(frames, 1.0f);  // the smallest need in the next 5 ms
    std::deque<std::size_t> window;
    // Runs backwards so that the frames ahead of f are already queued when g[f] is read. The queue
    // holds indices whose needs grow from front to back, which leaves the smallest need at the
    // front without a rescan.
    for (std::size_t f = frames + ahead; f-- > 0;) {
        if (f < frames) {
            while (!window.empty() && need[window.back()] >= need[f]) window.pop_back();
            window.push_back(f);
        }
        while (!window.empty() && window.front() > f + ahead) window.pop_front();
        if (f < frames) g[f] = window.empty() ? 1.0f : need[window.front()];
    }
    // One-pole coefficients: after the time constant about 63% of the way to the target is
    // covered. The 1 ms attack fits five times into the look-ahead, so the gain is nearly down
    // when the peak arrives.
    const float release = 1.0f - std::exp(-1.0f / (0.08f * float(in.rate)));
    const float attack = 1.0f - std::exp(-1.0f / (0.001f * float(in.rate)));
    float level = 1.0f;
    out = in;
    for (std::size_t f = 0; f < frames; ++f) {
        level += (g[f] - level) * (g[f] < level ? attack : release);
        // The smoothed level may still be slightly high at the peak; taking the frame's own need
        // as well is what holds the ceiling. The clamp below then catches rounding.
        const float k = gain * std::min(level, need[f]);
        for (std::size_t c = 0; c < ch; ++c) {
            float& v = out.samples[f * ch + c];
            v = std::clamp(v * k, -ceiling, ceiling);
        }
    }
}

}  // namespace

void normalise(Pcm& pcm, double target_db, double ceiling_db) {
    const double now = loudness_db(pcm);
    // Silence, or an empty sound, is left as it is; no gain could bring it to the target.
    if (now <= -119.0) return;
    const float ceiling = float(std::pow(10.0, ceiling_db / 20.0)) * 0.995f;
    // The limiter takes some loudness with the peaks: a second and third pass make it up.
    double gain_db = target_db - now;
    Pcm out;
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass starts again from the untouched input with a new total gain, so limiting is
        // not stacked on limiting.
        limit(pcm, out, float(std::pow(10.0, gain_db / 20.0)), ceiling);
        const double got = loudness_db(out);
        if (std::fabs(got - target_db) < 0.2) break;
        // One correction raises the gain by at most 12 dB, which stops a heavily limited sound
        // from running away.
        gain_db += std::min(12.0, target_db - got);
    }
    pcm = std::move(out);
}

void trim_silence(Pcm& pcm, double threshold_db, double pad_seconds) {
    const float threshold = float(std::pow(10.0, threshold_db / 20.0));
    const std::size_t ch = std::size_t(pcm.channels), frames = pcm.frames();
    // first starts past the end and doubles as the mark for "nothing louder than the threshold
    // found".
    std::size_t first = frames, last = 0;
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < ch; ++c)
            if (std::fabs(pcm.samples[f * ch + c]) > threshold) {
                first = std::min(first, f);
                last = f;
            }
    if (first >= frames) {
        pcm.samples.clear();
        return;
    }
    const std::size_t pad = std::size_t(pad_seconds * pcm.rate);
    // The pad is bounded by the sound itself: both indices are unsigned, so subtracting without
    // the test would wrap around.
    first = first > pad ? first - pad : 0;
    last = std::min(frames - 1, last + pad);
    pcm.samples = std::vector<float>(pcm.samples.begin() + std::ptrdiff_t(first * ch),
                                     pcm.samples.begin() + std::ptrdiff_t((last + 1) * ch));
    // The cut may land on a sample that is not zero; short ramps bring both ends there and avoid a
    // click.
    fade(pcm, 0.005, 0.01);
}

void fade(Pcm& pcm, double in_seconds, double out_seconds) {
    const std::size_t ch = std::size_t(pcm.channels), frames = pcm.frames();
    // Capped at the sound's length. In a sound shorter than both fades together the ramps overlap
    // and multiply. A length of zero skips its loop, so there is no division by zero.
    const std::size_t in = std::min(frames, std::size_t(in_seconds * pcm.rate));
    const std::size_t out = std::min(frames, std::size_t(out_seconds * pcm.rate));
    for (std::size_t f = 0; f < in; ++f)
        for (std::size_t c = 0; c < ch; ++c) pcm.samples[f * ch + c] *= float(f) / float(in);
    for (std::size_t f = 0; f < out; ++f)
        for (std::size_t c = 0; c < ch; ++c) pcm.samples[(frames - 1 - f) * ch + c] *= float(f) / float(out);
}

Pcm fold_loop(const Pcm& pcm, double start_seconds, double loop_seconds) {
    const std::size_t ch = std::size_t(pcm.channels);
    const std::size_t start = std::size_t(std::lround(start_seconds * pcm.rate));
    const std::size_t length = std::size_t(std::lround(loop_seconds * pcm.rate));
    Pcm out;
    out.rate = pcm.rate;
    out.channels = pcm.channels;
    out.samples.assign(length * ch, 0.0f);
    const std::size_t frames = pcm.frames();
    for (std::size_t f = start; f < frames; ++f) {
        // With start 2 and length 4, frames 2 to 5 fill places 0 to 3 and frame 6 is added to
        // place 0. Frames before start are dropped, and sums may pass full scale, as nothing is
        // scaled here.
        const std::size_t at = (f - start) % length;
        for (std::size_t c = 0; c < ch; ++c) out.samples[at * ch + c] += pcm.samples[f * ch + c];
    }
    return out;
}

double dominant_hz(const float* x, std::size_t n, int rate, double lo_hz, double hi_hz) {
    const std::size_t min_lag = std::size_t(std::max(1.0, rate / hi_hz));
    // Half the signal at most, so that at least half the samples overlap at the longest lag.
    const std::size_t max_lag = std::min(n / 2, std::size_t(rate / lo_hz));
    if (min_lag >= max_lag) return 0;
    double energy = 0;
    for (std::size_t i = 0; i < n; ++i) energy += double(x[i]) * x[i];
    if (energy <= 0) return 0;
    // One place beyond max_lag, because the peak test reads the right-hand neighbour.
    std::vector<double> r(max_lag + 2, 0.0);
    for (std::size_t lag = min_lag; lag <= max_lag + 1 && lag < n; ++lag) {
        double s = 0;
        for (std::size_t i = 0; i + lag < n; ++i) s += double(x[i]) * x[i + lag];
        // Longer lags sum fewer products; n / (n - lag) makes up for that, so that they compare
        // fairly with short ones.
        r[lag] = s / energy * double(n) / double(n - lag);
    }
    // The first lag whose correlation comes close to the best one: the fundamental, not
    // one of its multiples.
    double best = 0;
    for (std::size_t lag = min_lag; lag <= max_lag; ++lag) best = std::max(best, r[lag]);
    // A best correlation under 0.2 counts as noise.
    if (best < 0.2) return 0;
    for (std::size_t lag = min_lag + 1; lag <= max_lag; ++lag)
        if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic refinement of the peak.
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            // Fits a parabola through three points. At lag 100 with 0.8, 1.0 and 0.9, d is -0.3
            // and the shift 0.167, giving 44100 / 100.167 = 440.3 Hz instead of 441.
            const double d = a - 2 * b + c;
            const double shift = d != 0 ? 0.5 * (a - c) / d : 0.0;
            return rate / (double(lag) + shift);
        }
    return 0;
}

}  // namespace velmora::audio
