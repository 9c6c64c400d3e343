// The clip reader: every sample format the game's files may use decodes to the same
// levels, and a broken, oversized or blocking file is refused with its cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>

#include "engine/audio/Pcm.h"

namespace velmora::audio {
namespace {

// Appends the lowest `bytes` bytes of `v`, least significant first, as WAV fields are stored. 8000
// is 0x1F40, so four bytes come out as 40 1F 00 00.
void put(std::string& s, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
}

// A WAV file of `data` with the given format fields.
std::string wav(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, const std::string& data,
                unsigned align = 0, bool extensible = false) {
    // Zero means the block size follows from the format: two channels of 16 bits make 4 bytes. The
    // refusal cases pass their own where the product would be off, as with 12 bits, where 12 / 8
    // gives 1.
    if (!align) align = channels * bits / 8;
    std::string fmt;
    put(fmt, extensible ? 0xFFFE : tag, 2);
    put(fmt, channels, 2);
    put(fmt, rate, 4);
    put(fmt, rate * align, 4);
    put(fmt, align, 2);
    put(fmt, bits, 2);
    // The extensible form moves the real tag into a sub-format field. The 22 bytes announced here
    // are 2 for the valid bits, 4 for the channel mask and 16 for the sub-format, 2 of them the
    // tag.
    if (extensible) {
        put(fmt, 22, 2);
        put(fmt, bits, 2);
        put(fmt, 0, 4);
        put(fmt, tag, 2);
        // The length is given because the literal has zero bytes in it, which would otherwise end
        // the string.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    std::string body = "WAVEfmt ";
    put(body, std::uint32_t(fmt.size()), 4);
    body += fmt + "data";
    put(body, std::uint32_t(data.size()), 4);
    // No padding byte follows data of odd length, so the 8-bit case (3 bytes) and the 24-bit case
    // (9 bytes) also ask the reader to accept a last chunk without one.
    body += data;
    std::string out = "RIFF";
    put(out, std::uint32_t(body.size()), 4);
    return out + body;
}

// Gives back the reader's message. A file that decodes gives a text that matches none of the
// causes, so the comparison fails and prints it. Other exception types pass through.
std::string refusal(const std::string& bytes) {
    try {
        decode_wav(bytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(decoded)";
}

TEST(WavFile, EverySampleFormatDecodesToTheSameLevels) {
    // Full scale down, silence, half scale up, in each format.
    auto f32 = [](float v) {
        std::string s(4, '\0');
        std::memcpy(s.data(), &v, 4);
        return s;
    };
    // 8-bit samples are unsigned around 128, so 0xC0 is (192 - 128) / 128 = 0.5. The wider
    // integers are signed: in 16 bits 0x4000 / 32768 is 0.5 too.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"8-bit", wav(1, 1, 8000, 8, std::string("\x00\x80\xc0", 3))},
        {"16-bit", wav(1, 1, 8000, 16, std::string("\x00\x80\x00\x00\x00\x40", 6))},
        {"24-bit", wav(1, 1, 8000, 24, std::string("\x00\x00\x80\x00\x00\x00\x00\x00\x40", 9))},
        {"32-bit", wav(1, 1, 8000, 32, std::string("\x00\x00\x00\x80\x00\x00\x00\x00\x00\x00\x00\x40", 12))},
        {"float", wav(3, 1, 8000, 32, f32(-1.0f) + f32(0.0f) + f32(0.5f))},
        {"extensible 16-bit", wav(1, 1, 8000, 16, std::string("\x00\x80\x00\x00\x00\x40", 6), 0, true)},
    };
    for (const Case& c : cases) {
        const Pcm p = decode_wav(c.file);
        EXPECT_EQ(p.rate, 8000) << c.what;
        // Compared exactly, which works because -1, 0 and 0.5 have exact float values in every
        // format here.
        EXPECT_EQ(p.samples, (std::vector<float>{-1.0f, 0.0f, 0.5f})) << c.what;
    }
    // A float file out of range or broken plays clipped or silent, never as NaN.
    const Pcm odd = decode_wav(
        wav(3, 1, 8000, 32,
            f32(3.0f) + f32(std::numeric_limits<float>::quiet_NaN()) + f32(-std::numeric_limits<float>::infinity())));
    // 3.0 is clipped to 1, while NaN and infinity become silence; minus infinity is not clipped to
    // -1.
    EXPECT_EQ(odd.samples, (std::vector<float>{1.0f, 0.0f, 0.0f}));
}

TEST(WavFile, ABrokenFileIsRefusedWithItsCause) {
    const std::string tone = std::string("\x00\x40\x00\xc0", 4);
    std::string cut = wav(1, 1, 8000, 16, tone);
    // Byte 16 is where the format chunk's size stands, after "RIFF", the file size, "WAVE" and
    // "fmt ".
    cut.replace(16, 4, std::string("\xff\xff\x00\x00", 4));  // the format chunk claims 64 KiB
    // The last case keeps 36 bytes: 12 of RIFF header, 8 of chunk header and 16 of format fields,
    // so the file ends just before "data".
    struct Case {
        const char* what;
        std::string file;
        const char* cause;
    } cases[] = {
        {"not RIFF", "RIFX0000WAVE", "not a RIFF WAVE file"},
        {"compressed", wav(2, 1, 8000, 16, tone), "neither integer PCM nor float samples (format 2)"},
        {"12-bit", wav(1, 1, 8000, 12, tone, 2), "12-bit integer samples"},
        {"no channels", wav(1, 0, 8000, 16, tone, 2), "0 channels"},
        {"nine channels", wav(1, 9, 8000, 16, tone), "9 channels"},
        {"rate zero", wav(1, 1, 0, 16, tone), "a rate of 0 frames a second"},
        {"block size", wav(1, 2, 8000, 16, tone, 2), "a block size that does not match"},
        {"chunk past the end", cut, "a chunk runs past the end"},
        {"no data", wav(1, 1, 8000, 16, "").substr(0, 36), "no data chunk"},
    };
    for (const Case& c : cases)
        EXPECT_NE(refusal(c.file).find(c.cause), std::string::npos) << c.what << ": " << refusal(c.file);
    // Only whole frames are kept of a data chunk cut short.
    const Pcm p = decode_wav(wav(1, 2, 8000, 16, std::string("\x00\x40\x00\xc0\x00\x40", 6)));
    // Two 16-bit channels make frames of 4 bytes. Of the 6 bytes one whole frame is kept, two
    // samples, and the half frame is dropped.
    EXPECT_EQ(p.samples.size(), 2u);
}

TEST(WavFile, OnlyARegularFileIsRead) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-wav-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Opening a FIFO for reading waits for a writer, and none comes here. The reader has to look
    // at the file's type before it opens it, or this test hangs.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0644), 0);
    try {
        read_wav(dir / "fifo.wav");
        ADD_FAILURE() << "a FIFO was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "fifo.wav").string() + ": not a regular file");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmora::audio
