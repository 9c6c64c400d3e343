#include "platform/desktop/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <iostream>

#include "engine/assets/AudioClip.h"
#include "engine/components/AudioSource.h"

namespace velmora {

namespace {

constexpr int kChannels = 32;

int mixer_volume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * float(MIX_MAX_VOLUME) + 0.5f); }

std::string key_of(const AudioClip& c) {
    if (!c.file.empty()) return "file:" + c.file;
    return "tone:" + std::to_string(c.tone_hz) + "/" + std::to_string(c.seconds);
}

// A sine tone, stereo, with short fades so it starts and ends without a click.
std::vector<std::int16_t> tone_samples(float hz, float seconds) {
    const int frames = std::max(1, int(seconds * float(AudioMixer::kRate)));
    const int fade = std::min(frames / 2, AudioMixer::kRate / 100);
    std::vector<std::int16_t> s(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        float env = 1;
        if (fade > 0) env = std::min({1.0f, float(i) / float(fade), float(frames - 1 - i) / float(fade)});
        const float v = 0.25f * env * std::sin(glm::two_pi<float>() * hz * float(i) / float(AudioMixer::kRate));
        s[std::size_t(i) * 2] = s[std::size_t(i) * 2 + 1] = std::int16_t(v * 32767.0f);
    }
    return s;
}

}  // namespace

AudioMixer::AudioMixer(std::filesystem::path content_dir) : content_dir_(std::move(content_dir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "velmora: no audio (" << SDL_GetError() << "); the game runs silent\n";
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::cerr << "velmora: no audio device (" << Mix_GetError() << "); the game runs silent\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channel_owner_.assign(kChannels, nullptr);
}

AudioMixer::~AudioMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::chunk_for(const AudioClip& clip) {
    const std::string key = key_of(clip);
    auto it = sounds_.find(key);
    if (it != sounds_.end()) return it->second.chunk;
    Sound sound;
    if (!clip.file.empty()) {
        const std::string path = (content_dir_ / clip.file).string();
        sound.chunk = Mix_LoadWAV(path.c_str());
        if (!sound.chunk && reported_.insert(path).second)
            std::cerr << "velmora: clip " << clip.name << ": " << path << ": " << Mix_GetError() << "; it stays silent\n";
    } else if (clip.tone_hz > 0 && clip.seconds > 0) {
        sound.samples = tone_samples(clip.tone_hz, clip.seconds);
        sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                        Uint32(sound.samples.size() * sizeof(std::int16_t)));
    }
    Mix_Chunk* chunk = sound.chunk;
    sounds_.emplace(key, std::move(sound));  // a vector's buffer does not move with it
    return chunk;
}

int AudioMixer::start(const AudioClip& clip, float volume, bool loop, const AudioSource* owner) {
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return -1;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= int(channel_owner_.size())) return -1;  // every channel busy: this one is not heard
    Mix_Volume(ch, mixer_volume(volume));
    channel_owner_[std::size_t(ch)] = owner;
    return ch;
}

void AudioMixer::halt(const AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    const int ch = it->second.channel;
    // The channel may have finished and been given to another sound since.
    if (ch >= 0 && channel_owner_[std::size_t(ch)] == &source) {
        Mix_HaltChannel(ch);
        channel_owner_[std::size_t(ch)] = nullptr;
    }
    it->second.channel = -1;
}

void AudioMixer::component_live(Component& c, bool live) {
    auto* source = dynamic_cast<AudioSource*>(&c);
    if (!source || !open_) return;
    if (live) {
        voices_[source].plays = source->plays;  // what it starts from now on is heard
        return;
    }
    halt(*source);
    voices_.erase(source);
    for (auto& owner : channel_owner_)
        if (owner == source) owner = nullptr;  // its one-shots play out, but it is gone
}

void AudioMixer::component_changed(Component& c) {
    auto* source = dynamic_cast<AudioSource*>(&c);
    if (!source || !open_) return;
    if (!source->live()) return;  // an inactive source is not heard
    Voice& voice = voices_[source];
    if (!source->playing()) {
        halt(*source);
    } else if (source->plays != voice.plays) {
        halt(*source);
        if (source->clip) voice.channel = start(source->clip.get(), source->volume(), source->loop, source);
    }
    voice.plays = source->plays;
    if (voice.channel >= 0 && channel_owner_[std::size_t(voice.channel)] == source)
        Mix_Volume(voice.channel, mixer_volume(source->volume()));
}

void AudioMixer::one_shot(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
    if (!open_) return;
    voices_[&source].plays = source.plays;  // a one-shot is no restart of the source's own clip
    if (clip) start(*clip, source.volume(), false, nullptr);
}

}  // namespace velmora
