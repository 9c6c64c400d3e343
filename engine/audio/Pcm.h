#pragma once
#include <filesystem>
#include <string>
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

// 16-bit PCM WAV. read_wav throws std::runtime_error naming the file and the fault.
Pcm read_wav(const std::filesystem::path& path);
void write_wav(const std::filesystem::path& path, const Pcm& pcm);

}  // namespace velmora::audio
