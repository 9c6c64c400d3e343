// The clip reader on any bytes as a WAV file: it decodes a sound or refuses the file with
// its cause; nothing else may escape, crash or hang, and a sound decoded is whole frames
// of samples in [-1, 1] at a rate and channel count the mixer takes, within the bound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/audio/Pcm.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    audio::Pcm p;
    try {
        p = audio::decode_wav(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (p.channels < 1 || p.channels > 8 || p.rate < 1000 || p.rate > 384000) std::abort();
    if (p.samples.size() % std::size_t(p.channels) != 0 || p.samples.size() > size ||
        p.seconds() > audio::kClipWavLimits.max_seconds)
        std::abort();
    for (float v : p.samples)
        if (!(v >= -1.0f && v <= 1.0f)) std::abort();
    if (p.mono().samples.size() != p.frames()) std::abort();
    return 0;
}
