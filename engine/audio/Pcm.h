#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::audio {

// Sound in memory: interleaved float samples in [-1, 1].
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
    Pcm mono() const;  // channels averaged
};

// What a sound file may hold. The game's clips are far inside the default (the longest
// tune is under a minute); the sound build's tools read their own long intermediate files
// with `kToolWavLimits`.
struct WavLimits {
    std::size_t max_bytes = std::size_t(64) << 20;
    double max_seconds = 600;
};
inline constexpr WavLimits kClipWavLimits{};
inline constexpr WavLimits kToolWavLimits{std::size_t(4) << 30, 24 * 3600.0};

// A RIFF WAVE file's bytes: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, plain or
// in the extensible format, 1 to 8 channels at 1,000 to 384,000 frames a second, within
// `limits`. Throws std::runtime_error naming the cause (the caller names the file) for
// anything else.
Pcm decode_wav(std::string_view bytes, const WavLimits& limits = kClipWavLimits);
// The same from a file: only a regular file is read (a FIFO never blocks). Throws
// std::runtime_error naming the file and the fault.
Pcm read_wav(const std::filesystem::path& path, const WavLimits& limits = kClipWavLimits);
// Written as 16-bit PCM.
void write_wav(const std::filesystem::path& path, const Pcm& pcm);

}  // namespace velmora::audio
