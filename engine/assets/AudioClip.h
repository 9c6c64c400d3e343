#pragma once
#include <string>

namespace velmora {

// An audio clip asset: a sound file of the content, or a generated tone.
struct AudioClip {
    static const char* kind_name() { return "clip"; }
    std::string name;
    std::string file;   // relative to the content folder; empty for a tone
    float tone_hz = 0;  // generated tone
    float seconds = 0;
};

}  // namespace velmora
