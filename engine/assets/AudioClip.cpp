/*
 * Finds the file to open for a clip, with the named file preferred to a packed one.
 */
#include "engine/assets/AudioClip.h"

namespace velmora {

std::filesystem::path clip_path(const std::filesystem::path& content, const std::string& file) {
    std::filesystem::path named = content / file;
    if (named.extension() != ".wav") return named;
    std::error_code ec;
    if (std::filesystem::exists(named, ec)) return named;
    std::filesystem::path packed = named;
    packed.replace_extension(".ogg");
    // With neither file there, the .wav path comes back.
    return std::filesystem::exists(packed, ec) ? packed : named;
}

}  // namespace velmora
