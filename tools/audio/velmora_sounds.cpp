// velmora-sounds: the signal-processing half of the game's sound build. make_sounds.py
// calls it to synthesise the effects and to finish what espeak-ng and fluidsynth render.
//
//   velmora-sounds effect NAME OUT.wav             synthesise an effect (list: velmora-sounds effects)
//   velmora-sounds voice IN.wav OUT.wav [--loudspeaker]   trim, (band-limit and echo), normalise
//   velmora-sounds music IN.wav OUT.wav START SECONDS [--once]
//                                                  cut a tune out of a render; fold its tail
//                                                  over its start so it loops (or fade it out)
//   velmora-sounds crowd OUT.wav SECONDS [--lead LEAD.wav] IN.wav...
//                                                  a murmur of many voices, looping
//   velmora-sounds diesel OUT.wav                  the bus engine from idle to full and back
//   velmora-sounds info FILE.wav...                seconds, loudness and peak of each file
//
// Every file it writes is 16-bit PCM at the common loudness with peaks at or under -1 dBFS.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/Diesel.h"
#include "engine/audio/Dsp.h"
#include "engine/audio/Effects.h"
#include "engine/audio/Levels.h"
#include "engine/audio/Pcm.h"

using namespace velmora::audio;

namespace {

int usage() {
    std::cerr << "usage: velmora-sounds effect NAME OUT.wav | effects | voice IN OUT [--loudspeaker] |\n"
                 "       music IN OUT START SECONDS [--once] | crowd OUT SECONDS [--lead LEAD] IN... |\n"
                 "       diesel OUT | info FILE...\n";
    return 2;
}

void finish(Pcm& p, const std::string& out) {
    normalise(p);
    write_wav(out, p);
    std::printf("%s %.3f s\n", out.c_str(), p.seconds());
}

// A station loudspeaker: the band of a small horn speaker and the hall's echo.
void loudspeaker(Pcm& p) {
    Biquad hp, lp;
    hp.highpass(380.0f, 0.8f, float(p.rate));
    lp.lowpass(3600.0f, 0.8f, float(p.rate));
    for (float& v : p.samples) v = lp.run(hp.run(v));
    const std::size_t delay = std::size_t(0.11 * p.rate);
    const std::size_t n = p.samples.size();
    p.samples.resize(n + 3 * delay, 0.0f);
    for (std::size_t i = delay; i < p.samples.size(); ++i) p.samples[i] += 0.3f * p.samples[i - delay];
    trim_silence(p, -50.0, 0.02);
}

int crowd(int argc, char** argv) {
    if (argc < 5) return usage();
    const std::string out = argv[2];
    const double seconds = std::atof(argv[3]);
    std::string lead;
    std::vector<Pcm> voices;
    for (int k = 4; k < argc; ++k) {
        if (std::strcmp(argv[k], "--lead") == 0 && k + 1 < argc) {
            lead = argv[++k];
            continue;
        }
        Pcm v = read_wav(argv[k], kToolWavLimits).mono();
        trim_silence(v);
        normalise(v);
        voices.push_back(std::move(v));
    }
    if (voices.empty() || seconds <= 0) return usage();
    const int rate = voices[0].rate;
    Pcm bed;
    bed.rate = rate;
    bed.samples.assign(std::size_t((seconds + 4.0) * rate), 0.0f);
    Noise n(17);
    // Voices start at random times, several at once, at different distances.
    double t = 0;
    std::size_t k = 0;
    while (t < seconds) {
        const Pcm& v = voices[k++ % voices.size()];
        const float gain = 0.25f + 0.35f * n.uniform();
        const std::size_t at = std::size_t(t * rate);
        for (std::size_t i = 0; i < v.samples.size() && at + i < bed.samples.size(); ++i) bed.samples[at + i] += gain * v.samples[i];
        t += 0.25 + 0.6 * n.uniform();
    }
    // Far voices lose their edge.
    Biquad lp;
    lp.lowpass(2400.0f, 0.7f, float(rate));
    for (float& v : bed.samples) v = lp.run(v);
    Pcm loop = fold_loop(bed, 0.0, seconds);
    if (!lead.empty()) {
        normalise(loop, kLoudnessDb - 8.0);
        Pcm l = read_wav(lead, kToolWavLimits).mono();
        trim_silence(l);
        normalise(l);
        for (std::size_t at = std::size_t(0.3 * rate); at < loop.samples.size(); at += l.samples.size() + std::size_t(1.2 * rate))
            for (std::size_t i = 0; i < l.samples.size(); ++i) loop.samples[(at + i) % loop.samples.size()] += l.samples[i];
    }
    finish(loop, out);
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    if (cmd == "effects") {
        for (const auto& n : effect_names()) std::printf("%s%s\n", n.c_str(), effect_loops(n) ? " loop" : "");
        return 0;
    }
    if (cmd == "effect" && argc == 4) {
        Pcm p = make_effect(argv[2]);
        if (!effect_loops(argv[2])) fade(p, 0.0, 0.01);
        finish(p, argv[3]);
        return 0;
    }
    if (cmd == "voice" && (argc == 4 || argc == 5)) {
        Pcm p = read_wav(argv[2], kToolWavLimits).mono();
        trim_silence(p);
        if (argc == 5 && std::strcmp(argv[4], "--loudspeaker") == 0) loudspeaker(p);
        if (p.samples.empty()) throw std::runtime_error(std::string(argv[2]) + ": nothing but silence");
        finish(p, argv[3]);
        return 0;
    }
    if (cmd == "music" && (argc == 6 || argc == 7)) {
        const Pcm all = read_wav(argv[2], kToolWavLimits);
        const double start = std::atof(argv[4]), seconds = std::atof(argv[5]);
        Pcm p;
        if (argc == 7 && std::strcmp(argv[6], "--once") == 0) {
            // A jingle: from its start to where its last note has rung out.
            p = fold_loop(all, start, std::min(seconds + 2.5, all.seconds() - start));
            trim_silence(p, -60.0, 0.0);
            fade(p, 0.0, 0.4);
        } else {
            p = fold_loop(all, start, seconds);
        }
        finish(p, argv[3]);
        return 0;
    }
    if (cmd == "crowd") return crowd(argc, argv);
    if (cmd == "diesel" && argc == 3) {
        Pcm p;
        p.rate = 44100;
        p.samples.resize(std::size_t(12 * p.rate));
        Diesel d(float(p.rate));
        for (std::size_t i = 0; i < p.samples.size(); i += 441) {
            const float t = float(i) / float(p.rate);
            const float speed = t < 2 ? 0 : t < 8 ? (t - 2) * 10 : std::max(0.0f, 60 - (t - 8) * 15);
            const float throttle = t >= 2 && t < 8 ? 1.0f : 0.0f;
            d.set_target(Diesel::rpm_for(speed, 60, throttle), throttle);
            d.render(p.samples.data() + i, int(std::min<std::size_t>(441, p.samples.size() - i)));
        }
        finish(p, argv[2]);
        return 0;
    }
    if (cmd == "info" && argc >= 3) {
        for (int k = 2; k < argc; ++k) {
            const Pcm p = read_wav(argv[k], kToolWavLimits);
            std::printf("%s %.3f s, %d Hz, %d ch, loudness %.1f dBFS, peak %.1f dBFS\n", argv[k], p.seconds(), p.rate,
                        p.channels, loudness_db(p), peak_db(p));
        }
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "velmora-sounds: " << e.what() << "\n";
        return 1;
    }
}
