#include "engine/audio/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmora::audio {

namespace {

std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

void put32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

}  // namespace

Pcm Pcm::mono() const {
    if (channels == 1) return *this;
    Pcm m;
    m.rate = rate;
    m.samples.resize(frames());
    for (std::size_t i = 0; i < m.samples.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[i * std::size_t(channels) + std::size_t(c)];
        m.samples[i] = sum / float(channels);
    }
    return m;
}

Pcm read_wav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be opened");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    auto fail = [&](const std::string& why) { throw std::runtime_error(path.string() + ": " + why); };
    if (data.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        fail("not a RIFF WAVE file");
    Pcm pcm;
    int bits = 0;
    bool have_format = false;
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::uint32_t size = u32(b + at + 4);
        const std::size_t body = at + 8;
        if (body + size > data.size() && std::memcmp(b + at, "data", 4) != 0) fail("a chunk runs past the end");
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (size < 16) fail("the format chunk is too short");
            if (u16(b + body) != 1) fail("not PCM (format " + std::to_string(u16(b + body)) + ")");
            pcm.channels = u16(b + body + 2);
            pcm.rate = int(u32(b + body + 4));
            bits = u16(b + body + 14);
            if (bits != 16) fail(std::to_string(bits) + "-bit samples; 16-bit expected");
            if (pcm.channels < 1 || pcm.channels > 8 || pcm.rate <= 0) fail("bad channel count or rate");
            have_format = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (!have_format) fail("data before the format chunk");
            // Some writers leave the size of a streamed file unset: take what is there.
            const std::size_t n = std::min<std::size_t>(size, data.size() - body) / 2;
            pcm.samples.resize(n - n % std::size_t(pcm.channels));
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = float(std::int16_t(u16(b + body + 2 * i))) / 32768.0f;
            return pcm;
        }
        at = body + size + (size & 1);
    }
    fail("no data chunk");
    return pcm;
}

void write_wav(const std::filesystem::path& path, const Pcm& pcm) {
    std::string s;
    const auto bytes = std::uint32_t(pcm.samples.size() * 2);
    s += "RIFF";
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, std::uint16_t(pcm.channels));
    put32(s, std::uint32_t(pcm.rate));
    put32(s, std::uint32_t(pcm.rate * pcm.channels * 2));
    put16(s, std::uint16_t(pcm.channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, bytes);
    s.reserve(s.size() + bytes);
    for (float v : pcm.samples) {
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(s, std::uint16_t(std::int16_t(q)));
    }
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(tmp + ": cannot be written");
        out.write(s.data(), std::streamsize(s.size()));
        if (!out) throw std::runtime_error(tmp + ": write failed");
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace velmora::audio
