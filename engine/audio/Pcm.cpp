/*
 * Turns WAVE bytes into float samples and back. Reading a file checks its type and size, loads it
 * whole and hands the bytes to the decoder, which walks the chunks: the format chunk has to come
 * before the data chunk, since it fixes how the samples are read. Decoding ends at the first data
 * chunk. Writing builds the whole file in memory, then puts it in place through a temporary file.
 */
#include "engine/audio/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmora::audio {

namespace {

// Little-endian, whatever the machine's own order. The top byte is widened first, because shifting
// a byte of 128 or more by 24 would overflow a signed int.
std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Lowest byte first, the mirror of u32.
void put32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

}  // namespace

// Averaging keeps the result within the range of the inputs, where a plain sum could pass full
// scale.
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

Pcm decode_wav(std::string_view data, const WavLimits& limits) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    auto fail = [](const std::string& why) { throw std::runtime_error(why); };
    // The size check comes first, so the two comparisons stay inside the buffer. The length stored
    // in the RIFF header is not consulted; the real byte count rules.
    if (data.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        fail("not a RIFF WAVE file");
    if (data.size() > limits.max_bytes) fail("larger than " + std::to_string(limits.max_bytes >> 20) + " MiB");
    Pcm pcm;
    int bits = 0;
    bool is_float = false, have_format = false;
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::size_t size = u32(b + at + 4);
        const std::size_t body = at + 8;
        const bool is_data = std::memcmp(b + at, "data", 4) == 0;
        // body is at most data.size() here, so the subtraction cannot wrap. A data chunk is let
        // through because its length is cut to what is present further down.
        if (size > data.size() - body && !is_data) fail("a chunk runs past the end");
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (have_format) fail("two format chunks");
            if (size < 16) fail("the format chunk is too short");
            unsigned tag = u16(b + body);
            pcm.channels = u16(b + body + 2);
            const std::uint32_t rate = u32(b + body + 4);
            const unsigned align = u16(b + body + 12);
            bits = u16(b + body + 14);
            if (tag == 0xFFFE) {  // extensible: the real format is the sub-format's first two bytes
                if (size < 40) fail("the extensible format chunk is too short");
                // The 16 basic bytes, then 2 for the extension's size, 2 for valid bits and 4 for
                // the channel mask, put the sub-format at offset 24.
                tag = u16(b + body + 24);
            }
            if (tag != 1 && tag != 3)
                fail("neither integer PCM nor float samples (format " + std::to_string(tag) + ")");
            is_float = tag == 3;
            if (is_float ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                fail(std::to_string(bits) + "-bit " + (is_float ? "float" : "integer") + " samples");
            if (pcm.channels < 1 || pcm.channels > 8)
                fail(std::to_string(pcm.channels) + " channels; 1 to 8 are played");
            if (rate < 1000 || rate > 384000) fail("a rate of " + std::to_string(rate) + " frames a second");
            // Samples are later stepped through by bits / 8, so a padded layout would be read out
            // of step. 16-bit stereo has to say 4.
            if (align != unsigned(pcm.channels * bits / 8)) fail("a block size that does not match the samples");
            pcm.rate = int(rate);
            have_format = true;
        } else if (is_data) {
            // Without a format bits and channels would be unchecked, and the frame size used as a
            // divisor below could be zero.
            if (!have_format) fail("data before the format chunk");
            // Some writers leave the size of a streamed file unset: take what is there.
            const std::size_t width = std::size_t(bits / 8);
            const std::size_t frame = width * std::size_t(pcm.channels);
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2
            // frames. The length limit is tested before the samples are allocated.
            const std::size_t frames = std::min(size, data.size() - body) / frame;
            if (double(frames) > limits.max_seconds * pcm.rate)
                fail("longer than " + std::to_string(int(limits.max_seconds)) + " s");
            pcm.samples.resize(frames * std::size_t(pcm.channels));
            const unsigned char* p = b + body;
            for (float& v : pcm.samples) {
                switch (bits) {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about
                // 0.992. The wider integer formats are signed.
                case 8: v = (float(*p) - 128.0f) / 128.0f; break;
                case 16: v = float(std::int16_t(u16(p))) / 32768.0f; break;
                case 24: {
                    // The three bytes go to the top of the word so that their sign bit becomes the
                    // word's. FF FF FF turns into -256, and dividing by 256 gives -1 exactly.
                    const auto s =
                        std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
                    v = float(s / 256) / 8388608.0f;
                    break;
                }
                default:
                    if (is_float) {
                        // Copies the bit pattern; a cast would convert the number instead.
                        const std::uint32_t w = u32(p);
                        std::memcpy(&v, &w, 4);
                        // Float files may stray past full scale, and a broken one holds NaN.
                        v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
                    } else v = float(double(std::int32_t(u32(p))) / 2147483648.0);
                }
                p += width;
            }
            return pcm;
        }
        // Chunks start at even offsets: one of 5 bytes is followed by a pad byte that its size
        // does not count.
        at = body + size + (size & 1);
    }
    fail("no data chunk");
    return pcm;
}

Pcm read_wav(const std::filesystem::path& path, const WavLimits& limits) {
    std::error_code ec;
    // The type is checked before the file is opened, since opening a FIFO could already block.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw std::runtime_error(path.string() + ": cannot be opened (no such file)");
    if (!std::filesystem::is_regular_file(status)) throw std::runtime_error(path.string() + ": not a regular file");
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error(path.string() + ": cannot be opened (" + ec.message() + ")");
    // Refused here, before a buffer of that size is allocated.
    if (bytes > limits.max_bytes)
        throw std::runtime_error(path.string() + ": larger than " + std::to_string(limits.max_bytes >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be opened");
    std::string data(std::size_t(bytes), '\0');
    in.read(data.data(), std::streamsize(data.size()));
    // Keeps what was really read, should the file have become shorter since its size was taken.
    data.resize(std::size_t(in.gcount()));
    try {
        return decode_wav(data, limits);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

void write_wav(const std::filesystem::path& path, const Pcm& pcm) {
    std::string s;
    const auto bytes = std::uint32_t(pcm.samples.size() * 2);
    s += "RIFF";
    // 36 is what follows this field apart from the samples: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header.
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
        // Scaling by 32767 keeps +1 inside 16 bits. Decoding divides by 32768, so full scale comes
        // back as about 0.99997.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(s, std::uint16_t(std::int16_t(q)));
    }
    // A failed write throws before the rename and leaves an existing file at path untouched.
    const auto tmp = path.string() + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(tmp + ": cannot be written");
        out.write(s.data(), std::streamsize(s.size()));
        if (!out) throw std::runtime_error(tmp + ": write failed");
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace velmora::audio
