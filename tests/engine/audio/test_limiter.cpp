// The output limiter: loud peaks leave at the ceiling with their shape kept (no flat
// tops), quiet sound passes unchanged but for the look-ahead's delay, and the gain comes
// back after a loud moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"

namespace velmora::audio {
namespace {

constexpr int kLimiterRate = 44100;
constexpr float kCeiling = 0.89f;

// Stereo frames of a sum of sines, `level` times full scale at its loudest.
std::vector<float> chord(double seconds, float level, std::initializer_list<float> hz) {
    std::vector<float> s(std::size_t(seconds * kLimiterRate) * 2);
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        float v = 0;
        for (float f : hz) v += std::sin(2.0f * 3.14159265f * f * float(i) / kLimiterRate);
        s[2 * i] = s[2 * i + 1] = level * v / float(hz.size());
    }
    return s;
}

// The longest run of neighbouring samples within 0.1 % of the loudest one: a clipper
// leaves long runs at the clamp, a limiter keeps the crest of every wave.
int flat_top(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    int run = 0, longest = 0;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        run = std::fabs(s[i]) >= 0.999f * peak ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(Limiter, LoudPeaksLeaveAtTheCeilingWithTheirShape) {
    struct Case {
        const char* what;
        float level;
        std::initializer_list<float> hz;
    };
    const Case cases[] = {{"a tone 6 dB over", 2.0f, {440.0f}},
                          {"a chord 12 dB over", 4.0f, {220.0f, 277.2f, 329.6f, 440.0f}},
                          {"a low rumble 9 dB over", 2.8f, {55.0f, 61.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> s = chord(1.0, c.level, c.hz);
        const std::vector<float> in = s;
        Limiter lim(kLimiterRate, kCeiling);
        lim.process(s.data(), int(s.size() / 2));
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, kCeiling * 1.0001f);
        EXPECT_GT(peak, 0.95f * kCeiling) << "held at the ceiling, not far under it";
        EXPECT_LE(flat_top(s), flat_top(in) + 2) << "the crests keep their shape";
    }
}

TEST(Limiter, QuietSoundPassesLateButUnchangedAndTheGainComesBack) {
    Limiter lim(kLimiterRate, kCeiling);
    const int late = lim.delay_frames();
    EXPECT_LE(late, kLimiterRate / 200) << "no more than 5 ms late";
    std::vector<float> quiet = chord(0.2, 0.5f, {330.0f});
    std::vector<float> s = quiet;
    lim.process(s.data(), int(s.size() / 2));
    for (std::size_t i = 2 * std::size_t(late); i < s.size(); ++i) ASSERT_FLOAT_EQ(s[i], quiet[i - 2 * late]);

    std::vector<float> loud = chord(0.3, 3.0f, {330.0f});  // then a loud moment
    lim.process(loud.data(), int(loud.size() / 2));
    EXPECT_LT(lim.gain(), 0.4f);
    std::vector<float> after = chord(1.5, 0.5f, {330.0f});
    lim.process(after.data(), int(after.size() / 2));
    EXPECT_GT(lim.gain(), 0.99f) << "back to full gain once it is quiet again";
}

}  // namespace
}  // namespace velmora::audio
