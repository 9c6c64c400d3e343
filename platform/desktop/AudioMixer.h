#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"

struct Mix_Chunk;

namespace velmora {

// Plays the game's audio sources through SDL2_mixer: a clip with a file is read from the
// content folder, a generated tone is synthesised. Where there is no audio device, or a
// clip's file cannot be read, the game goes on silent (reported once).
class AudioMixer : public System {
public:
    explicit AudioMixer(std::filesystem::path content_dir);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool has_device() const { return open_; }

    void component_live(Component& c, bool live) override;
    void component_changed(Component& c) override;
    void one_shot(AudioSource& source, const std::shared_ptr<AudioClip>& clip) override;

    static constexpr int kRate = 44100;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::int16_t> samples;  // the chunk's memory, for a tone
    };
    struct Voice {
        int channel = -1;
        int plays = 0;  // the source's play count last seen
    };

    Mix_Chunk* chunk_for(const AudioClip& clip);
    int start(const AudioClip& clip, float volume, bool loop, const AudioSource* owner);
    void halt(const AudioSource& source);

    std::filesystem::path content_dir_;
    bool open_ = false;
    std::map<std::string, Sound> sounds_;
    std::set<std::string> reported_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<const AudioSource*> channel_owner_;
};

}  // namespace velmora
