// The window's mixer heard through SDL's disk audio driver, which writes the mixed output
// to a file at the pace of a real device: the game runs on the wall clock beside it and
// the file is read back. A bus accelerating from rest raises the engine's pitch with its
// speed; the stored music volume scales the music; a voice line starts when its panel
// shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/Diesel.h"
#include "engine/audio/Levels.h"
#include "engine/services/Input.h"
#include "engine/services/Settings.h"
#include "engine/systems/VehicleController.h"
#include "platform/desktop/AudioMixer.h"
#include "support/TestGame.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A game with the mixer on the disk driver; the wall clock starts when the device opens.
struct Heard {
    fs::path file;
    // The game owns the mixer once it has been added as a system; `mixer` below only borrows it
    // and is valid until close() destroys the game.
    std::unique_ptr<TestGame> game;
    AudioMixer* mixer = nullptr;
    Clock::time_point opened;

    // The driver and the output file are chosen through the environment, which SDL reads when it
    // opens audio, so both variables are set before the mixer is made. The process id keeps
    // parallel runs on separate files.
    explicit Heard(const std::string& name) {
        file = fs::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        game = std::make_unique<TestGame>();
        auto m = std::make_unique<AudioMixer>(VELMORA_SOURCE_DIR "/content");
        // The plain pointer is taken before ownership moves to the engine, after which `m` is
        // empty.
        mixer = m.get();
        opened = Clock::now();
        game->engine().add_system(std::move(m));
    }
    // Seconds since the device opened. As the disk driver writes at real-time pace, this also
    // serves as a position in the recording, and the tests use it to choose which stretch to
    // measure.
    double wall() const { return std::chrono::duration<double>(Clock::now() - opened).count(); }
    // Runs the game for `seconds`, a frame at a time, never ahead of the wall clock.
    template <class F> void run(double seconds, F each_frame) {
        const double end = game->now() + seconds;
        // Game time and wall time need not agree when a run starts, for instance after loading a
        // scene. Their difference is kept, so this run is paced from its own start and does not
        // try to make up the earlier gap.
        const double offset = wall() - game->now();
        // The small margin stops rounding in the summed sixtieths from adding an extra frame.
        while (game->now() < end - 1e-9) {
            game->run_for(1.0 / 60.0);
            each_frame();
            // A frame of 16.7 ms that took 5 ms to compute leaves 11.7 ms to sleep. After a slow
            // frame the value is negative, and the next frames run without sleeping until the game
            // has caught up.
            const double ahead = game->now() + offset - wall();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
    }
    void run(double seconds) {
        run(seconds, [] {});
    }
    // Ends the game (the device closes, the file is complete) and reads one channel
    // (0 left, 1 right).
    std::vector<float> close(int channel = 0) {
        // The game must go first: destroying it closes the device, and only then is the file
        // complete. The `mixer` pointer must not be used from here on.
        game.reset();
        std::vector<char> bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        fs::remove(file);
        // A stereo frame takes 4 bytes, two 16-bit samples with the left one first. The division
        // drops an incomplete frame at the end.
        std::vector<float> out(bytes.size() / 4);
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::int16_t v;
            // For frame 3 of the right channel this copies bytes 14 and 15. Copying avoids reading
            // a 16-bit value through a pointer to char data.
            std::memcpy(&v, bytes.data() + 4 * i + 2 * std::size_t(channel), 2);
            // Scales to the range from -1 up to just under 1: a sample of 16384 becomes 0.5.
            out[i] = float(v) / 32768.0f;
        }
        return out;
    }
};

// Root mean square level between two times in seconds. The end is cut to the length of the
// recording, and a window with nothing in it gives 0, which callers see as silence.
double rms(const std::vector<float>& s, double from, double to) {
    const std::size_t a = std::size_t(from * AudioMixer::kRate), b = std::min(s.size(), std::size_t(to * AudioMixer::kRate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// The ground box is 0.2 thick and centred at -0.1, so its top face lies at height 0. The engine
// sound is on an object of its own, apart from the bus.
const char* kBus = R"({"format": "velmora-scene/1", "name": "Road", "objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [2000, 0.2, 2000], "center": [0, -0.1, 0]}]},
  {"name": "eye", "position": [0, 4, -14], "components": [{"type": "Camera", "depth": 1}]},
  {"name": "bus", "position": [0, 0, 0], "components": [
    {"type": "Rigidbody", "mass": 12000, "drag": 0.01},
    {"type": "BoxCollider", "size": [2.6, 3.2, 11.0], "center": [0, 2.2, 0]},
    {"type": "VehicleController"}],
   "children": [
    {"name": "wheel0", "position": [-1.2, 0.8, 3.6], "components": [{"type": "WheelCollider", "radius": 0.55, "suspension": 0.3}]},
    {"name": "wheel1", "position": [1.2, 0.8, 3.6], "components": [{"type": "WheelCollider", "radius": 0.55, "suspension": 0.3}]},
    {"name": "wheel2", "position": [-1.2, 0.8, -3.6], "components": [{"type": "WheelCollider", "radius": 0.55, "suspension": 0.3}]},
    {"name": "wheel3", "position": [1.2, 0.8, -3.6], "components": [{"type": "WheelCollider", "radius": 0.55, "suspension": 0.3}]}]},
  {"name": "engine", "components": [{"type": "AudioSource", "clip": "engine", "loop": true}]}],
 "assets": {"clips": {"engine": {"synth": "diesel"}}}})";

TEST(DiskAudio, TheEnginesPitchRisesWithTheBusSpeed) {
    Heard h("engine");
    if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
    h.game->load_text(kBus);
    h.run(1.0);  // at rest: idle
    // Marks where idling ends in the recording; the throttle is applied right after it.
    const double rest_at = h.wall();
    h.game->engine().input().set_axis("Vertical", 1.0f);
    std::vector<std::pair<double, float>> speed;  // wall time, km/h
    auto& bus = h.game->comp<VehicleController>("bus");
    // Each frame logs the speed with its wall time, so that a place in the recording can later be
    // matched to the speed the bus had then.
    h.run(8.0, [&] { speed.push_back({h.wall(), bus.speed_kmh}); });
    ASSERT_GT(bus.speed_kmh, 25.0f) << "the bus has picked up speed";
    const std::vector<float> out = h.close();
    // About nine seconds were run; at least eight must have reached the file before stretches are
    // cut from it.
    ASSERT_GT(out.size(), std::size_t(8 * AudioMixer::kRate));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // A level of -1 dBFS is an amplitude of about 0.891. The limit of -0.99 leaves a little room
    // for rounding to 16 bits.
    EXPECT_LE(20 * std::log10(peak), -0.99) << "the mix peaks at or under -1 dBFS";

    // Finds the strongest frequency between 20 and 200 Hz in a window of 0.4 s centred on `t`.
    // Even a 20 Hz tone completes 8 cycles in that time.
    auto pitch = [&](double t) {
        const std::size_t a = std::size_t((t - 0.2) * AudioMixer::kRate), n = std::size_t(0.4 * AudioMixer::kRate);
        return audio::dominant_hz(out.data() + a, n, AudioMixer::kRate, 20, 200);
    };
    // The window runs from 0.6 to 0.2 s before the throttle, so it holds idling only.
    const double idle = pitch(rest_at - 0.4);
    EXPECT_NEAR(idle, audio::Diesel::firing_hz(audio::Diesel::kIdleRpm), 3.0) << "idling at rest";
    double last = idle;
    for (double t = rest_at + 1.5; t < rest_at + 7.5; t += 1.5) {
        float kmh = 0;
        // The log is in time order, so the last entry that passes the test is the newest speed at
        // or before `t`.
        for (auto& [w, v] : speed)
            if (w <= t) kmh = v;
        const double heard = pitch(t);
        SCOPED_TRACE("at " + std::to_string(t) + " s, " + std::to_string(kmh) + " km/h");
        // `last` starts as the idle pitch, so the first reading must already be above idle, and
        // each later one above the reading before it.
        EXPECT_GT(heard, last) << "the pitch rises as the bus speeds up";
        const double expected = audio::Diesel::firing_hz(audio::Diesel::rpm_for(kmh, bus.max_speed, 1.0f));
        EXPECT_NEAR(heard, expected, 0.15 * expected);
        std::printf("engine at %.1f km/h: %.1f Hz heard, %.1f Hz expected\n", kmh, heard, expected);
        last = heard;
    }
}

// The click has playOnAwake off and nothing triggers it, so the level measured is that of the tune
// alone.
const char* kMenu = R"({"format": "velmora-scene/1", "name": "Menu", "objects": [
  {"name": "Sounds", "components": [{"type": "AudioSystemSet", "MusicClip": "Sounds/menumusic", "SoundClip": "Sounds/click"}],
   "children": [
     {"name": "menumusic", "components": [{"type": "AudioSource", "clip": "menutune", "loop": true}]},
     {"name": "click", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}]}],
 "assets": {"clips": {"menutune": {"file": "sounds/music/menutune.wav", "group": "music"},
                      "click": {"file": "sounds/effects/click.wav"}}}})";

TEST(DiskAudio, TheMusicVolumeSettingScalesTheMusic) {
    // Each volume gets a fresh game and a recording of its own. A level cannot be negative, so -1
    // is free to mean that there is no device.
    auto level = [](float volume) {
        Heard h("music");
        if (!h.mixer->has_device()) return -1.0;
        // The settings are stored before the scene loads, so the tune starts out with them.
        h.game->engine().settings().set_float("Music", volume);
        h.game->engine().settings().set_float("Music00", 1.0f);
        h.game->load_text(kMenu);
        h.run(3.0);
        const std::vector<float> out = h.close();
        // The window leaves out the start of playback and the last moments of the recording.
        return rms(out, 0.5, 2.8);
    };
    const double full = level(1.0f);
    if (full < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
    const double quiet = level(0.25f);
    EXPECT_GT(full, 0.02) << "the tune is heard";
    // The ratio cancels the tune's own loudness. A volume of 0.25 may measure between 0.20 and
    // 0.30 of full; the floor above keeps this from being a division by silence.
    EXPECT_NEAR(quiet / full, 0.25, 0.05);
    std::printf("music level: %.4f at volume 1, %.4f at volume 0.25 (ratio %.3f)\n", full, quiet, quiet / full);
}

// The panel and the voice start inactive, so the test decides when the line begins. The low, quiet
// tune can be filtered away from the voice afterwards.
const char* kLine = R"({"format": "velmora-scene/1", "name": "Line", "objects": [
  {"name": "music", "components": [{"type": "AudioSource", "clip": "tune", "loop": true, "volume": 0.3}]},
  {"name": "lvl1pnl1", "active": false, "components": [{"type": "Text", "text": "Hello sir!", "rect": [0, 0, 100, 40]}]},
  {"name": "hellosir", "active": false, "components": [{"type": "AudioSource", "clip": "hellosir"}]}],
 "assets": {"clips": {"hellosir": {"file": "sounds/voices/hellosir.wav", "group": "voice"},
                      "tune": {"tone": 110, "seconds": 1.0, "group": "music"}}}})";

TEST(DiskAudio, AVoiceLineIsHeardWhenItsPanelShowsAndTheMusicGivesWay) {
    Heard h("voice");
    if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
    h.game->load_text(kLine);
    h.run(1.0);
    h.game->obj("lvl1pnl1").on();
    h.game->obj("hellosir").on();
    // Taken straight after the switch and before any further frame, as the moment the onset is
    // compared with.
    const double shown = h.wall();
    float ducked = 1;
    // The lowest value over the frames is kept, since the duck may take time to reach its full
    // depth.
    h.run(0.5, [&] { ducked = std::min(ducked, h.mixer->music_duck()); });
    EXPECT_NEAR(ducked, AudioMixer::kDuck, 0.01) << "the music ducks under the voice";
    h.run(2.0);
    EXPECT_FLOAT_EQ(h.mixer->music_duck(), 1.0f) << "and comes back after it";
    const std::vector<float> out = h.close();
    // The voice band, above the 110 Hz tune: where it first carries sound is the onset.
    std::vector<float> high(out.size());
    float low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // `low` follows the signal slowly, and what it misses is the high part. If the input jumps
        // from 0 to 1, `low` moves to 0.03 and `high` is 0.97, while slow changes mostly cancel.
        low += 0.03f * (out[i] - low);
        high[i] = out[i] - low;
    }
    // The panel shows after 1.0 s of play, so this window ends before the voice can start. It
    // measures what the filter leaves of the tune.
    const double before = rms(high, 0.3, 0.9);  // the tune alone
    double onset = -1;
    for (double t = 0.3; t < 3.0; t += 0.005)
        if (rms(high, t, t + 0.02) > 3 * before + 0.01) {
            onset = t;
            break;
        }
    // If no window passes, the onset stays -1 and fails here, because the panel was shown about a
    // second in or later.
    EXPECT_NEAR(onset, shown, 0.12) << "the line starts with its panel";
    std::printf("panel shown at %.3f s, voice heard from %.3f s\n", shown, onset);
}

const char* kPlace = R"({"format": "velmora-scene/1", "name": "Place", "objects": [
  {"name": "eye", "components": [{"type": "Camera"}]},
  {"name": "hum", "position": [10, 0, 0], "components": [
    {"type": "AudioSource", "clip": "hum", "loop": true, "spatial": true, "minDistance": 2, "maxDistance": 40}]}],
 "assets": {"clips": {"hum": {"tone": 440, "seconds": 1.0}}}})";

TEST(DiskAudio, ASpatialSourceIsPannedToItsSideAndFadesWithDistance) {
    std::vector<float> left, right;
    double near_at = 0, far_at = 0;
    // close() returns one channel and deletes the file, so the scene is played once for each side.
    for (int ch = 0; ch < 2; ++ch) {
        Heard h(ch ? "right" : "left");
        if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
        h.game->load_text(kPlace);
        h.run(1.5);
        // The near window ends 0.6 s before the source is moved, so it holds only the sound from
        // 10 m.
        near_at = h.wall() - 0.6;
        h.game->obj("hum").set_position({30, 0, 0});  // three quarters of the way out
        h.run(1.0);
        // The far window covers the stretch from 0.7 to 0.4 s before the end. It starts about 0.3
        // s after the move, which gives the new gain time to settle.
        far_at = h.wall() - 0.4;
        (ch ? right : left) = h.close(ch);
    }
    const double l = rms(left, near_at - 0.4, near_at), r = rms(right, near_at - 0.4, near_at);
    EXPECT_GT(r, 0.01) << "heard";
    EXPECT_GT(r, 2.5 * l) << "a source on the camera's right is heard on the right";
    const double r_far = rms(right, far_at - 0.3, far_at);
    const double fall = AudioMixer::distance_gain(30, 2, 40) / AudioMixer::distance_gain(10, 2, 40);
    // Plain inverse distance would give (2/30) / (2/10), or one third, so the gain at 30 m has to
    // be less than a third of that at 10 m.
    EXPECT_LT(fall, 2.0 / 30.0 / (2.0 / 10.0)) << "the fall-off is at least inverse distance";
    // Both positions lie in the same direction from the camera, so the panning cancels in the
    // ratio and only the effect of distance remains.
    EXPECT_NEAR(r_far / r, fall, 0.1 * fall) << "farther is quieter, as the fall-off says";
    std::printf("hum at 10 m right: left %.4f right %.4f; at 30 m: right %.4f\n", l, r, r_far);
}

// Six loud tones at once: their sum goes well over full scale.
const char* kLoud = R"({"format": "velmora-scene/1", "name": "Loud", "objects": [
  {"name": "t1", "components": [{"type": "AudioSource", "clip": "a", "loop": true}]},
  {"name": "t2", "components": [{"type": "AudioSource", "clip": "b", "loop": true}]},
  {"name": "t3", "components": [{"type": "AudioSource", "clip": "c", "loop": true}]},
  {"name": "t4", "components": [{"type": "AudioSource", "clip": "d", "loop": true}]},
  {"name": "t5", "components": [{"type": "AudioSource", "clip": "e", "loop": true}]},
  {"name": "t6", "components": [{"type": "AudioSource", "clip": "f", "loop": true}]}],
 "assets": {"clips": {"a": {"tone": 220, "seconds": 1.0}, "b": {"tone": 277, "seconds": 1.0},
                      "c": {"tone": 330, "seconds": 1.0}, "d": {"tone": 440, "seconds": 1.0},
                      "e": {"tone": 554, "seconds": 1.0}, "f": {"tone": 660, "seconds": 1.0}}}})";

TEST(DiskAudio, ALoudMomentIsLimitedNotClipped) {
    Heard h("loud");
    if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
    h.game->load_text(kLoud);
    h.run(2.5);
    const std::vector<float> out = h.close();
    ASSERT_GT(out.size(), std::size_t(2 * AudioMixer::kRate));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(20 * std::log10(peak), -0.99) << "the mix peaks at or under -1 dBFS";
    // Together the two bounds place the peak between about 0.79 and 0.89 of full scale.
    EXPECT_GT(20 * std::log10(peak), -2.0) << "and is loud: the sum was limited, not turned down";
    // A clamp leaves runs of samples at one value; the limited waves keep their crests.
    int run = 0, longest = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        // Counts repeats of the previous sample while the signal is above half the peak: 0.8, 0.8,
        // 0.8, 0.7 gives 1, 2, 0. Quiet stretches, where equal neighbours are ordinary, are left
        // out.
        run = std::fabs(out[i]) > 0.5f * peak && out[i] == out[i - 1] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // Two repeats, so three equal samples in a row, are allowed because rounding to 16 bits can
    // level the very top of a smooth wave.
    EXPECT_LE(longest, 2) << "no flat tops";
    std::printf("six tones: peak %.2f dBFS, longest flat run %d samples\n", 20 * std::log10(peak), longest);
}

// The driving sounds' engine and a mode's own engine are one engine.
const char* kEngines = R"({"format": "velmora-scene/1", "name": "Engines", "objects": [
  {"name": "modeengine", "active": false, "components": [{"type": "AudioSource", "clip": "engine", "loop": true, "volume": 0.9}]},
  {"name": "drivingsound", "active": false, "components": [{"type": "AudioSource", "clip": "engine", "loop": true, "volume": 0.9}]}],
 "assets": {"clips": {"engine": {"synth": "diesel"}}}})";

TEST(DiskAudio, TwoEngineSourcesSoundAsOneEngineWhileEitherPlays) {
    Heard h("engines");
    if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
    h.game->load_text(kEngines);
    std::vector<double> at;
    h.run(0.5);
    // The holder count is checked right after the switch, before a frame runs, so it has to change
    // at once. The time is then noted as the start of this step's stretch.
    auto step = [&](const char* name, bool on, std::size_t holders) {
        on ? h.game->obj(name).on() : h.game->obj(name).off();
        EXPECT_EQ(h.mixer->engine_holders(), holders) << name << (on ? " on" : " off");
        at.push_back(h.wall());
        h.run(1.5);
    };
    step("modeengine", true, 1);     // the mode's engine alone
    step("drivingsound", true, 2);   // the driving sounds come on beside it (resume)
    step("drivingsound", false, 1);  // and go off (pause): the mode's engine goes on
    step("modeengine", false, 0);
    // A fifth mark closes the last stretch, as each level is measured between one mark and the
    // next.
    at.push_back(h.wall());
    const std::vector<float> out = h.close();
    double level[4];
    // Each window starts 0.4 s after its switch and stops 0.1 s before the next, which keeps the
    // changeovers out of the levels.
    for (int k = 0; k < 4; ++k) level[k] = rms(out, at[std::size_t(k)] + 0.4, at[std::size_t(k) + 1] - 0.1);
    EXPECT_GT(level[0], 0.02) << "the engine is heard";
    // Two separate copies in step would give a ratio near 2, far outside the 0.15 allowed.
    EXPECT_NEAR(level[1] / level[0], 1.0, 0.15) << "two sources do not make it louder";
    EXPECT_NEAR(level[2] / level[0], 1.0, 0.15) << "it goes on while one source still plays";
    EXPECT_LT(level[3], 0.002) << "silent once no source plays";
    std::printf("engine level: alone %.4f, both %.4f, mode's only %.4f, none %.4f\n", level[0], level[1], level[2],
                level[3]);
}

// The music gives way to a voice line and to a cue (the level's ending, the crash), not to
// the other effects.
const char* kDucks = R"({"format": "velmora-scene/1", "name": "Ducks", "objects": [
  {"name": "music", "components": [{"type": "AudioSource", "clip": "tune", "loop": true}]},
  {"name": "voice", "active": false, "components": [{"type": "AudioSource", "clip": "line"}]},
  {"name": "cue", "active": false, "components": [{"type": "AudioSource", "clip": "jingle"}]},
  {"name": "effect", "active": false, "components": [{"type": "AudioSource", "clip": "door"}]}],
 "assets": {"clips": {"tune": {"tone": 220, "seconds": 1.0, "group": "music"},
                      "line": {"tone": 500, "seconds": 0.6, "group": "voice"},
                      "jingle": {"tone": 660, "seconds": 0.6, "group": "cue"},
                      "door": {"tone": 880, "seconds": 0.6}}}})";

TEST(DiskAudio, TheMusicGivesWayToVoicesAndCuesOnly) {
    Heard h("ducks");
    if (!h.mixer->has_device()) GTEST_SKIP() << "SDL has no disk audio driver here";
    h.game->load_text(kDucks);
    h.run(0.3);
    for (auto [name, ducks] : {std::pair{"voice", true}, {"cue", true}, {"effect", false}}) {
        h.game->obj(name).on();
        float least = 1;
        // Half a second is shorter than the 0.6 s clips, so the sound is still playing throughout
        // the check.
        h.run(0.5, [&] { least = std::min(least, h.mixer->music_duck()); });
        EXPECT_NEAR(least, ducks ? AudioMixer::kDuck : 1.0f, 0.01) << name;
        h.game->obj(name).off();
        // The music has to be back at full level before the next sound, or that one would start
        // from a duck it did not cause.
        h.run(1.0);
        EXPECT_FLOAT_EQ(h.mixer->music_duck(), 1.0f) << "back after the " << name;
    }
}

}  // namespace
}  // namespace velmora::test
