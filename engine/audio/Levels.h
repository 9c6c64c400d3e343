#pragma once
#include <cstddef>

#include "engine/audio/Pcm.h"

namespace velmora::audio {

// Loudness as the game measures it: the RMS of the 50 ms blocks that carry sound (blocks
// quieter than -60 dBFS, or 15 dB under the sound's mean, are pauses and left out), in
// dBFS. A silent sound gives -120.
double loudness_db(const Pcm& pcm);
double peak_db(const Pcm& pcm);

// Every shipped clip is brought to this loudness, and no sample goes above the ceiling.
inline constexpr double kLoudnessDb = -20.0;
inline constexpr double kCeilingDb = -1.0;

// Scales the sound to `target_db` loudness; peaks that would pass `ceiling_db` are held
// down by a limiter that looks 5 ms ahead, so nothing clips.
void normalise(Pcm& pcm, double target_db = kLoudnessDb, double ceiling_db = kCeilingDb);
// Cuts the silence (under `threshold_db`) at both ends, keeping `pad_seconds` of it.
void trim_silence(Pcm& pcm, double threshold_db = -48.0, double pad_seconds = 0.03);
// Linear fades at the start and the end.
void fade(Pcm& pcm, double in_seconds, double out_seconds);
// A loop of `loop_seconds` from `start_seconds` of `pcm`: what rings on past the loop's end
// is added to its start, so the loop joins without a seam when it repeats.
Pcm fold_loop(const Pcm& pcm, double start_seconds, double loop_seconds);

// The strongest period of a mono signal between lo_hz and hi_hz (normalised
// autocorrelation), as a frequency; 0 when nothing is periodic there.
double dominant_hz(const float* samples, std::size_t count, int rate, double lo_hz, double hi_hz);

}  // namespace velmora::audio
