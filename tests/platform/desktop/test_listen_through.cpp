// A player's listen-through: whole levels played in the window on the wall clock by the
// autopilot, the mix written by SDL's disk audio driver, and then measured against what
// the level did: the level over time, the peaks, the onsets of the sounds at the moments
// the game started them (voices with their panels, doors at the stops, the brake hiss,
// the horn on H, the crash, the weather), and what the mixer still plays after its
// object went off.
//
// Minutes of real time per level, so it runs only when asked:
//   VELMORA_LISTEN=DIR test_desktop --gtest_filter='ListenThrough*'
// leaves DIR/NAME.raw (44.1 kHz stereo 16-bit) and prints the figures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/audio/Dsp.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"
#include "platform/desktop/AudioMixer.h"
#include "platform/desktop/DesktopApp.h"
#include "support/Autopilot.h"
#include "support/LevelStatics.h"
#include "support/TestGame.h"

using namespace velmora::game;

namespace velmora::test {
namespace {

constexpr int kRate = AudioMixer::kRate;

struct SoundTour {
    int level = 0;
    Autopilot::Style style = Autopilot::Style::Careful;
    std::string name;
    bool weather = false;  // press the Rain button once the bus drives
    bool horn = false;     // hold H for a moment once the bus drives
};

struct Recording {
    std::vector<float> mono;                        // (left + right) / 2
    float peak = 0;                                 // of either channel
    int clipped = 0;                                // samples at full scale
    int flat = 0;                                   // longest run of one loud value
    std::vector<std::pair<double, double>> sync;    // game time, frames in the file
    std::vector<std::pair<double, std::string>> events;
    std::vector<std::string> stuck;                 // sounds heard after their object went off
    double won = -1, failed = -1;
    double frame_at(double t) const {
        auto it = std::lower_bound(sync.begin(), sync.end(), std::make_pair(t, -1.0));
        if (it == sync.end()) return sync.empty() ? 0 : sync.back().second;
        return it->second;
    }
};

std::string dir() {
    const char* d = std::getenv("VELMORA_LISTEN");
    return d ? d : "";
}

double file_frames(const std::string& f) {
    struct stat st {};
    return ::stat(f.c_str(), &st) == 0 ? double(st.st_size) / 4.0 : 0.0;
}

Recording play(const SoundTour& run) {
    Recording rec;
    const std::string raw = dir() + "/" + run.name + ".raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    {
        TestGame game;
        reset_level_statics(run.level);
        DesktopApp::Options opt;
        opt.quality = 0;
        opt.skip_draw = [](int) { return true; };  // the ears only: nothing is drawn
        std::unique_ptr<Autopilot> pilot;
        double driving = -1, ended = -1, horn_from = -1;
        bool rained = false;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        AudioMixer* mixer = nullptr;
        opt.before_frame = [&](int frame) {
            if (!pilot) pilot = std::make_unique<Autopilot>(game, run.level, run.style);
            if (!mixer) mixer = game.engine().system<AudioMixer>();
            pilot->act(0.0);
            const double now = game.now();
            rec.sync.push_back({now, file_frames(raw)});
            auto& controls = game.engine().vehicles();
            const bool drives = controls.active() && controls.active()->takes_input() && game.find("playerbtn") &&
                                game.on("playerbtn");
            if (drives && driving < 0) driving = now;
            // The drawer with the weather, then its Rain button, as soon as both are shown.
            auto shown = [&](const char* path) {
                Object* o = game.find(path);
                Button* b = o ? o->find<Button>() : nullptr;
                return b && b->shown();
            };
            if (run.weather && !rained && driving >= 0 && now > driving + 20) {
                if (shown("panalplayerbtn/rainbtn")) {
                    game.do_("press panalplayerbtn/rainbtn");
                    rained = true;
                } else if (shown("playerbtn/drawerbtn")) {
                    game.do_("press playerbtn/drawerbtn");
                }
            }
            if (run.horn && driving >= 0 && horn_from < 0 && now > driving + 12) horn_from = now;
            if (horn_from >= 0) controls.set_horn(now < horn_from + 0.8);  // as key H held down
            // Once a second: what the mixer plays whose object is off.
            if (mixer && frame % 60 == 0)
                for (const std::string& line : mixer->heard()) {
                    const std::string path = line.substr(0, line.rfind(' '));
                    Object* o = path == "-" ? nullptr : game.find(path);
                    if (path != "-" && (!o || !o->active_in_hierarchy()))
                        rec.stuck.push_back(std::to_string(now) + " " + line);
                }
            if (ended < 0 && (game.when("on completepnal2") >= 0 || game.when("on failpanal") >= 0)) ended = now;
            if (ended >= 0 && now > ended + 4) game.engine().device().quit();
            if (now > Autopilot::intro_length(run.level) + 330) game.engine().device().quit();
            // About sixty frames a second.
            const auto next = last + std::chrono::microseconds(16000);
            std::this_thread::sleep_until(next);
            last = Clock::now();
        };
        DesktopApp app(game.engine(), opt);
        game.load_scene("Gameplay");
        EXPECT_EQ(app.run(), 0);
        rec.won = game.when("on victorypanal");
        rec.failed = game.when("on failpanal");
        for (const std::string& line : game.trace().lines()) {
            const auto sp = line.find(' ');
            rec.events.push_back({std::atof(line.substr(0, sp).c_str()), line.substr(sp + 1)});
        }
    }
    {  // what happened when, beside the sound: "sync TIME FRAMES" and "at TIME EVENT" lines
        std::ofstream log(dir() + "/" + run.name + ".events");
        for (const auto& [t, f] : rec.sync) log << "sync " << t << " " << f << "\n";
        for (const auto& [t, ev] : rec.events) log << "at " << t << " " << ev << "\n";
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t frames = bytes.size() / 4;
    rec.mono.resize(frames);
    int run_len = 0;
    std::int16_t prev = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t lr[2];
        std::memcpy(lr, bytes.data() + 4 * i, 4);
        for (std::int16_t v : lr) {
            rec.peak = std::max(rec.peak, std::fabs(float(v) / 32768.0f));
            if (v >= 32767 || v <= -32768) ++rec.clipped;
        }
        run_len = std::abs(lr[0]) > 16384 && lr[0] == prev ? run_len + 1 : 0;
        rec.flat = std::max(rec.flat, run_len);
        prev = lr[0];
        rec.mono[i] = (float(lr[0]) + float(lr[1])) / 65536.0f;
    }
    return rec;
}

double db(double v) { return 20 * std::log10(std::max(v, 1e-7)); }

double rms(const std::vector<float>& s, double a, double b) {
    const auto i0 = std::size_t(std::max(0.0, a)), i1 = std::min(s.size(), std::size_t(std::max(0.0, b)));
    double sum = 0;
    for (std::size_t i = i0; i < i1; ++i) sum += double(s[i]) * s[i];
    return i1 > i0 ? std::sqrt(sum / double(i1 - i0)) : 0.0;
}

// The mix through a band-pass (centre, q): where a sound of that kind shows over the rest.
std::vector<float> band(const std::vector<float>& s, float hz, float q) {
    audio::Biquad f;
    f.bandpass(hz, q, float(kRate));
    std::vector<float> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = f.run(s[i]);
    return out;
}

struct Onset {
    double rise_db;  // the band's level in the 0.3 s after the start over the 0.5 s before
    double lag;      // seconds from the start to where the band first rises 6 dB (-1: never)
};

Onset onset(const std::vector<float>& b, double frame) {
    const double before = rms(b, frame - 0.55 * kRate, frame - 0.05 * kRate);
    const double after = rms(b, frame, frame + 0.3 * kRate);
    double lag = -1;
    for (double t = -0.05; t < 0.4; t += 0.005)
        if (rms(b, frame + t * kRate, frame + (t + 0.01) * kRate) > 2 * before + 1e-4) {
            lag = t;
            break;
        }
    return {db(after) - db(before), lag};
}

// The band each kind of sound is listened for in.
struct Kind {
    const char* clip;  // a clip name, or a prefix of voice clips' paths
    float hz, q;
};

void report(const SoundTour& run, const Recording& rec) {
    std::printf("\n== %s (level %d): %.1f s of sound, won at %.1f, failed at %.1f\n", run.name.c_str(), run.level,
                double(rec.mono.size()) / kRate, rec.won, rec.failed);
    std::printf("peak %.2f dBFS, %d samples at full scale, longest flat run %d\n", db(rec.peak), rec.clipped, rec.flat);
    // The level, a figure every 5 s; quiet seconds listed.
    std::printf("level (dBFS RMS, 5 s each):");
    for (std::size_t i = 0; i + 5 * kRate <= rec.mono.size(); i += 5 * kRate)
        std::printf(" %.0f", db(rms(rec.mono, double(i), double(i + 5 * kRate))));
    std::printf("\n");
    int quiet = 0;
    for (std::size_t i = kRate; i + kRate <= rec.mono.size(); i += kRate)
        if (db(rms(rec.mono, double(i), double(i + kRate))) < -55) {
            if (quiet++ < 8) std::printf("quiet second at %.0f s of sound\n", double(i) / kRate);
        }
    std::printf("%d quiet seconds (under -55 dBFS)\n", quiet);

    const Kind kinds[] = {{"dooropen", 5000, 0.7f}, {"doorclose", 5000, 0.7f}, {"brakehiss", 6000, 0.7f},
                          {"horn", 600, 1.0f},      {"crash", 1500, 0.7f},     {"thunder1", 120, 0.7f},
                          {"thunder2", 120, 0.7f},  {"rain", 5500, 0.7f},      {"starter", 300, 0.7f},
                          {"chimeup", 700, 1.0f},   {"chimedown", 700, 1.0f},  {"seatbelt", 2500, 1.0f},
                          {"ring", 1300, 2.0f},     {"applause", 1800, 0.7f},  {"clocktick", 3000, 3.0f},
                          {"beep", 660, 2.0f},      {"beephigh", 990, 2.0f},   {"coin", 1300, 1.0f}};
    std::map<std::pair<float, float>, std::vector<float>> bands;
    auto band_of = [&](float hz, float q) -> const std::vector<float>& {
        auto& b = bands[{hz, q}];
        if (b.empty()) b = band(rec.mono, hz, q);
        return b;
    };
    std::printf("%-8s %-44s %-12s %8s %8s\n", "time", "source", "clip", "rise dB", "lag s");
    for (const auto& [t, ev] : rec.events) {
        if (ev.rfind("play ", 0) != 0) continue;
        std::istringstream words(ev.substr(5));
        std::string path, clip;
        words >> path >> clip;
        float hz = 0, q = 0;
        for (const Kind& k : kinds)
            if (clip == k.clip) hz = k.hz, q = k.q;
        const bool voice = path.find("Sounds") == std::string::npos && hz == 0;
        if (voice) hz = 1500, q = 0.5f;  // speech
        const Onset o = onset(band_of(hz, q), rec.frame_at(t));
        std::printf("%-8.2f %-44s %-12s %8.1f %8.3f\n", t, path.c_str(), clip.c_str(), o.rise_db, o.lag);
    }
    for (const std::string& s : rec.stuck) std::printf("heard after its object went off: %s\n", s.c_str());
}

class ListenThrough : public ::testing::TestWithParam<SoundTour> {};

TEST_P(ListenThrough, TheLevelSoundsAsItPlays) {
    if (dir().empty()) GTEST_SKIP() << "set VELMORA_LISTEN=DIR to listen through whole levels";
    std::filesystem::create_directories(dir());
    const SoundTour& run = GetParam();
    const Recording rec = play(run);
    report(run, rec);
    EXPECT_LE(db(rec.peak), -0.99) << "peaks at or under -1 dBFS";
    EXPECT_EQ(rec.clipped, 0);
    EXPECT_LE(rec.flat, 2) << "no flat tops";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ListenThrough,
    ::testing::Values(SoundTour{0, Autopilot::Style::Careful, "level0", false, true},
                      SoundTour{1, Autopilot::Style::Careful, "level1", true, false},
                      SoundTour{3, Autopilot::Style::Careful, "level3", false, true},
                      SoundTour{6, Autopilot::Style::Careful, "level6", true, true},
                      SoundTour{2, Autopilot::Style::ThrottleOnly, "level2_fail", false, false},
                      SoundTour{6, Autopilot::Style::ThrottleOnly, "level6_fail", false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velmora::test
