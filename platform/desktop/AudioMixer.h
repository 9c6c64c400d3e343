#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Diesel.h"
#include "engine/audio/Limiter.h"
#include "engine/core/System.h"

struct Mix_Chunk;

namespace velmora {

class Engine;

// Plays the game's audio sources through SDL2_mixer: a clip with a file is read from the
// content folder, a generated tone is synthesised, and the "diesel" clip is the bus's
// engine, synthesised while it plays from the active vehicle's speed and throttle.
//
// Every frame it sets each playing channel's level: the source's volume, the music
// ducked while a voice line plays, and for a spatial source the fall-off with distance
// and the stereo pan seen from the camera that renders. The channels are mixed 12 dB
// down, so their sum has room to spare, and a look-ahead limiter brings the mix back up
// with its peaks held at -1 dBFS when many sounds meet. Where there is no audio device,
// or a clip's file cannot be read, the game goes on silent (reported once).
//
// The bus has one engine: however many sources play the diesel (the driving sounds and
// a mode's own engine), it is heard once, at the loudest of their volumes, for as long as
// any of them plays.
class AudioMixer : public System {
public:
    explicit AudioMixer(std::filesystem::path content_dir);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool has_device() const { return open_; }

    void update(double dt) override;
    void component_live(Component& c, bool live) override;
    void component_changed(Component& c) override;
    void one_shot(AudioSource& source, const std::shared_ptr<AudioClip>& clip) override;

    static constexpr int kRate = 44100;
    // The channels' share of full scale in the mix, and the ceiling of the output.
    static constexpr float kHeadroom = 0.25f;
    static constexpr float kCeiling = 0.89f;  // just under -1 dBFS
    // Music under a voice line or a cue plays at this share of its level.
    static constexpr float kDuck = 0.35f;
    float music_duck() const { return duck_; }
    const audio::Diesel& diesel() const { return diesel_; }
    // How many sources hold the engine now (it is heard while one does).
    std::size_t engine_holders() const { return engine_holders_.size(); }
    // What is heard now, a line a channel: "PATH CLIP" of its source (or "- CLIP" for a
    // sound whose source is gone), for a listener that checks nothing plays on past its
    // scene or panel.
    std::vector<std::string> heard() const;

    // A spatial source's gain at distance d (full inside min_d, silent beyond max_d) and
    // its pan in [-1 left, 1 right] for a listener at `ear` facing `facing`.
    static float distance_gain(float d, float min_d, float max_d);

private:
    static constexpr int kChannels = 48;
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::int16_t> samples;  // the chunk's memory: a decoded file or a tone
    };
    struct Voice {
        int channel = -1;
        int plays = 0;  // the source's play count last seen
    };
    struct Channel {
        const AudioSource* source = nullptr;  // whose level and place it follows; null once gone
        bool own = false;                     // the source's own clip (stops with it), not a one-shot
        std::string group;                    // "music", "voice" or "effect"
        bool diesel = false;
        std::string clip;
    };

    Mix_Chunk* chunk_for(const AudioClip& clip);
    int start(const AudioClip& clip, const AudioSource& source, bool loop, bool own);
    void halt(const AudioSource& source);
    void level(int channel);
    void hold_engine(int channel);
    static void diesel_effect(int channel, void* stream, int len, void* self);
    static void gain_effect(int channel, void* stream, int len, void* self);
    static void limit_output(void* self, unsigned char* stream, int len);

    std::filesystem::path content_dir_;
    bool open_ = false;
    std::map<std::string, Sound> sounds_;
    std::set<std::string> reported_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<Channel> channels_;
    float duck_ = 1.0f;
    audio::Diesel diesel_{float(kRate)};
    std::vector<float> diesel_buffer_;
    std::vector<std::int16_t> silence_;
    Mix_Chunk* silence_chunk_ = nullptr;
    std::vector<const AudioSource*> engine_holders_;  // the diesel's sources now playing
    std::mutex diesel_lock_;                           // settle() against the audio thread's render
    // Each channel's gain, left and right, as the game last set it, and as the audio thread
    // last applied it (it glides from one to the next over a buffer).
    std::array<std::atomic<float>, 2 * kChannels> gain_set_{};
    std::array<float, 2 * kChannels> gain_heard_{};
    std::array<std::atomic<bool>, kChannels> gain_fresh_{};
    audio::Limiter limiter_{kRate, kCeiling};
    std::vector<float> mix_;  // the post-mix buffer as floats (audio thread)
};

}  // namespace velmora
