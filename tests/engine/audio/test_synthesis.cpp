// The sound synthesis: the diesel's pitch and loudness follow engine speed and load, the
// effects are sound, loops join, levels are normalised and never clip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/audio/Diesel.h"
#include "engine/audio/Effects.h"
#include "engine/audio/Levels.h"
#include "engine/audio/Pcm.h"

namespace velmora::audio {
namespace {

// The rate the engine is rendered at here, and also the rate make_effect has to deliver.
constexpr int kRate = 44100;

// Renders on from where `d` stands, so two calls in a row give two successive stretches of the
// same sound. 0.05 s makes 2205 samples.
Pcm render(Diesel& d, double seconds) {
    Pcm p;
    p.rate = kRate;
    p.samples.resize(std::size_t(seconds * kRate));
    d.render(p.samples.data(), int(p.samples.size()));
    return p;
}

// Needs at least one sample, since the sum is divided by their number.
double rms(const Pcm& p) {
    double s = 0;
    for (float v : p.samples) s += double(v) * v;
    return std::sqrt(s / double(p.samples.size()));
}

// Share of the signal's energy above `hz`: one-pole high-pass, crude but monotonic.
double share_above(const Pcm& p, double hz) {
    // The share of the old low-pass value kept at each sample. For 2000 Hz at 44100 Hz it is
    // exp(-0.285), about 0.75, so a quarter of each new sample enters `low`.
    const double a = std::exp(-2.0 * 3.14159265 * hz / p.rate);
    double low = 0, all = 0, high = 0;
    for (float v : p.samples) {
        low = (1 - a) * v + a * low;
        // What the low-pass has not followed is the high part.
        const double h = v - low;
        high += h * h;
        all += double(v) * v;
    }
    // Silence has no energy to share out; it gives 0 instead of a division by zero.
    return all > 0 ? high / all : 0;
}

TEST(Diesel, PitchFollowsEngineSpeedAndLoadBringsLoudnessAndClatter) {
    struct Case {
        float rpm, load;
    } cases[] = {{Diesel::kIdleRpm, 0}, {1200, 0.5f}, {1800, 1}, {Diesel::kMaxRpm, 1}};
    double last_hz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        Diesel d(kRate);
        d.set_target(c.rpm, c.load);
        // Ends the glide at once, so that the whole second is measured at the target speed and
        // load.
        d.settle();
        const Pcm p = render(d, 1.0);
        const double hz = dominant_hz(p.samples.data(), p.samples.size(), kRate, 20, 200);
        // The firing frequency of six cylinders, within a few per cent.
        EXPECT_NEAR(hz, Diesel::firing_hz(c.rpm), 0.04 * Diesel::firing_hz(c.rpm));
        EXPECT_GT(hz, last_hz);
        last_hz = hz;
        EXPECT_LE(peak_db(p), 0.0) << "the raw engine stays inside full scale";
    }
    // Both run at 1500 rpm, so any difference in loudness comes from the load alone.
    Diesel coasting(kRate), pulling(kRate);
    coasting.set_target(1500, 0);
    pulling.set_target(1500, 1);
    coasting.settle();
    pulling.settle();
    const Pcm c = render(coasting, 1.0), p = render(pulling, 1.0);
    EXPECT_GT(rms(p), 1.3 * rms(c)) << "under load the engine is louder";
    EXPECT_GT(share_above(p, 2000), 0.01) << "the diesel knock reaches well above the fundamental";
}

TEST(Diesel, GlidesToANewSpeedWithoutAStep) {
    Diesel d(kRate);
    // Settled at its starting speed first, so that what follows is only the glide to kMaxRpm.
    d.settle();
    d.set_target(Diesel::kMaxRpm, 1);
    Pcm p = render(d, 0.05);
    // Less than 30 per cent of the way from idle to full speed may be covered in the first 50 ms.
    EXPECT_LT(d.rpm(), Diesel::kIdleRpm + 0.3f * (Diesel::kMaxRpm - Diesel::kIdleRpm)) << "no jump in 50 ms";
    // Replaces the first stretch and carries on from it, so the scan for jumps below covers 0.05 s
    // to 2.05 s, with the rest of the glide in it.
    p = render(d, 2.0);
    EXPECT_NEAR(d.rpm(), Diesel::kMaxRpm, 20.0f) << "there within two seconds";
    // No sample-to-sample jump bigger than the engine's own pulses make.
    float worst = 0;
    for (std::size_t i = 1; i < p.samples.size(); ++i) worst = std::max(worst, std::fabs(p.samples[i] - p.samples[i - 1]));
    EXPECT_LT(worst, 0.25f);
}

TEST(Diesel, EngineSpeedRisesWithRoadSpeedAndThrottle) {
    EXPECT_FLOAT_EQ(Diesel::rpm_for(0, 60, 0), Diesel::kIdleRpm);
    EXPECT_GT(Diesel::rpm_for(0, 60, 1), Diesel::kIdleRpm) << "revving at rest";
    float last = 0;
    for (float v : {0.0f, 10.0f, 20.0f, 40.0f, 60.0f}) {
        // The comparison is strict: at half throttle the curve may not flatten out anywhere up to
        // 60.
        EXPECT_GT(Diesel::rpm_for(v, 60, 0.5f), last);
        last = Diesel::rpm_for(v, 60, 0.5f);
    }
    EXPECT_EQ(Diesel::rpm_for(-20, 60, 0.5f), Diesel::rpm_for(20, 60, 0.5f)) << "reversing as forwards";
    // A speed far above the 60 given as second argument must still stay within the engine's range.
    EXPECT_LE(Diesel::rpm_for(200, 60, 1), Diesel::kMaxRpm);
}

TEST(Effects, EveryEffectIsSoundThatNormalisesUnderTheCeilingAndLoopsJoin) {
    // Without this an empty list of names would let the loop below pass unrun.
    ASSERT_GE(effect_names().size(), 20u);
    for (const auto& name : effect_names()) {
        SCOPED_TRACE(name);
        Pcm p = make_effect(name);
        ASSERT_EQ(p.rate, kRate);
        ASSERT_GT(p.seconds(), 0.04);
        // A low bar, because this is the raw effect; the common loudness is asked for after
        // normalise, which changes `p` in place.
        EXPECT_GT(loudness_db(p), -60.0) << "not silent";
        normalise(p);
        EXPECT_NEAR(loudness_db(p), kLoudnessDb, 1.5);
        EXPECT_LE(peak_db(p), kCeilingDb + 0.01);
        if (effect_loops(name)) {
            // The join is no louder a step than the sound's own steps.
            float worst = 0;
            for (std::size_t i = 1; i < p.samples.size(); ++i)
                worst = std::max(worst, std::fabs(p.samples[i] - p.samples[i - 1]));
            EXPECT_LE(std::fabs(p.samples.front() - p.samples.back()), worst + 1e-6f);
        }
    }
    EXPECT_THROW(make_effect("nosuch"), std::invalid_argument);
}

TEST(Levels, NormaliseHoldsPeaksUnderTheCeilingAndTrimKeepsTheSound) {
    Pcm p;
    p.rate = kRate;
    p.samples.assign(kRate, 0.0f);
    // The tone fills samples 11025 to 22049, a quarter of a second, with silence on both sides for
    // trim_silence to cut.
    for (int i = kRate / 4; i < kRate / 2; ++i) p.samples[std::size_t(i)] = 0.05f * std::sin(0.05f * float(i));
    // Sample 14700 lies within the tone, so the click does not lengthen the sound. It is 18 times
    // the tone's amplitude, so raising the tone to the common loudness drives it over the ceiling.
    p.samples[std::size_t(kRate / 3)] = 0.9f;  // a click far above the rest
    normalise(p);
    EXPECT_LE(peak_db(p), kCeilingDb + 0.01);
    EXPECT_NEAR(loudness_db(p), kLoudnessDb, 1.5) << "the limiter holds the click, not the whole sound";
    trim_silence(p);
    // A quarter of a second of tone, plus 0.06 s that the trim leaves around it.
    EXPECT_NEAR(p.seconds(), 0.25 + 0.06, 0.02);

    Pcm silent;
    silent.samples.assign(1000, 0.0f);
    // Silence has no level to scale from: it must come through unchanged, read as the floor of
    // -120 dB, and be trimmed to nothing.
    normalise(silent);
    EXPECT_EQ(loudness_db(silent), -120.0);
    trim_silence(silent);
    EXPECT_TRUE(silent.samples.empty());
}

TEST(Levels, FoldLoopAddsTheTailToTheStart) {
    Pcm p;
    p.rate = 10;
    p.samples = {0, 1, 2, 3, 4, 5, 6, 7};
    // At 10 samples a second, 0.2 s is sample 2 and 0.4 s is four samples: 2, 3, 4, 5. The tail
    // after them, 6 and 7, is added to the first two, giving 8, 10, 4, 5.
    const Pcm l = fold_loop(p, 0.2, 0.4);  // from sample 2, four samples long
    ASSERT_EQ(l.samples.size(), 4u);
    EXPECT_EQ(l.samples, (std::vector<float>{2 + 6, 3 + 7, 4, 5}));
}

TEST(Wav, RoundTripsAndNamesTheFileOfABadOne) {
    // The process id keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Pcm p;
    p.rate = 22050;
    p.channels = 2;
    p.samples = {0.0f, 0.5f, -0.5f, 0.25f, 1.0f, -1.0f};
    write_wav(dir / "a.wav", p);
    const Pcm q = read_wav(dir / "a.wav");
    EXPECT_EQ(q.rate, 22050);
    EXPECT_EQ(q.channels, 2);
    ASSERT_EQ(q.samples.size(), p.samples.size());
    // The tolerance is two steps of a 16-bit scale, 2/32768, so rounding on the way through the
    // file is allowed.
    for (std::size_t i = 0; i < p.samples.size(); ++i) EXPECT_NEAR(q.samples[i], p.samples[i], 1.0 / 16384);
    // The first frame holds 0.0 and 0.5, whose mean is 0.25.
    EXPECT_NEAR(q.mono().samples[0], 0.25f, 1e-3);

    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(dir / "bad.wav") << "RIFF....WAVEjunk";
    try {
        read_wav(dir / "bad.wav");
        FAIL() << "a broken file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.wav"), std::string::npos) << e.what();
    }
    EXPECT_THROW(read_wav(dir / "none.wav"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmora::audio
