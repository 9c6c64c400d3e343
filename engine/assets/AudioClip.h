#pragma once
#include <filesystem>
#include <string>

namespace velmora {

// An audio clip asset: a sound file of the content, a generated tone, or a sound the
// platform synthesises while it plays ("diesel": the active bus's engine). Its group
// says what it is to the mixer: "voice", "music" (ducked under voices and cues), "cue"
// (a moment the music gives way to: the win or loss jingle, the crash) or "effect".
struct AudioClip {
    static const char* kind_name() { return "clip"; }
    std::string name;
    std::string file;   // relative to the content folder; empty for a tone
    float tone_hz = 0;  // generated tone
    float seconds = 0;
    std::string synth;  // "diesel", or empty
    std::string group = "effect";
};

// Where the sound file `file` of the content folder is. A build may pack a WAV file as
// Ogg Vorbis ("x.ogg" in place of "x.wav", as the web page's download does): then the
// packed file is the clip's.
std::filesystem::path clip_path(const std::filesystem::path& content, const std::string& file);

}  // namespace velmora
