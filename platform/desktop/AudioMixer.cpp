#include "platform/desktop/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>

#include "engine/assets/AudioClip.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {

constexpr int kChannels = 48;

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

bool is_diesel(const AudioClip& c) { return c.synth == "diesel"; }

}  // namespace

float AudioMixer::distance_gain(float d, float min_d, float max_d) {
    min_d = std::max(0.01f, min_d);
    max_d = std::max(min_d * 1.01f, max_d);
    if (d <= min_d) return 1.0f;
    if (d >= max_d) return 0.0f;
    // Inverse distance, eased to nothing over the last half of the range.
    const float fade = std::clamp((max_d - d) / (0.5f * (max_d - min_d)), 0.0f, 1.0f);
    return min_d / d * fade;
}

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
    channels_.assign(kChannels, Channel{});
    diesel_buffer_.assign(8192, 0.0f);
    // The engine's channel plays silence that its effect overwrites with the synthesis.
    silence_.assign(std::size_t(kRate / 10) * 2, 0);
    silence_chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()), Uint32(silence_.size() * sizeof(std::int16_t)));
    Mix_SetPostMix(&AudioMixer::limit_output, this);
}

void AudioMixer::limit_output(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    auto* s = reinterpret_cast<std::int16_t*>(stream);
    constexpr float kCeiling = 0.891f * 32767.0f;  // -1 dBFS
    const float release = 1.0f - std::exp(-1.0f / (0.15f * float(kRate)));
    const int frames = len / int(2 * sizeof(std::int16_t));
    float g = m->limiter_gain_;
    for (int i = 0; i < frames; ++i) {
        const float peak = float(std::max(std::abs(int(s[2 * i])), std::abs(int(s[2 * i + 1]))));
        const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        g = need < g ? need : std::min(need, g + (1.0f - g) * release);
        if (g < 0.9999f)
            for (int c = 0; c < 2; ++c) s[2 * i + c] = std::int16_t(std::lround(float(s[2 * i + c]) * g));
    }
    m->limiter_gain_ = g;
}

AudioMixer::~AudioMixer() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    if (silence_chunk_) Mix_FreeChunk(silence_chunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::chunk_for(const AudioClip& clip) {
    if (is_diesel(clip)) return silence_chunk_;
    const std::string key = key_of(clip);
    auto it = sounds_.find(key);
    if (it != sounds_.end()) return it->second.chunk;
    Sound sound;
    if (!clip.file.empty()) {
        const std::string path = clip_path(content_dir_, clip.file).string();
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

int AudioMixer::start(const AudioClip& clip, const AudioSource& source, bool loop, bool own) {
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return -1;
    const bool diesel = is_diesel(clip);
    if (diesel)  // one engine synthesis: a second source of it takes over the first one's channel
        for (int k = 0; k < int(channels_.size()); ++k)
            if (channels_[std::size_t(k)].diesel && Mix_Playing(k)) {
                Mix_HaltChannel(k);
                channels_[std::size_t(k)] = Channel{};
            }
    const int ch = Mix_PlayChannel(-1, chunk, diesel || loop ? -1 : 0);
    if (ch < 0 || ch >= int(channels_.size())) return -1;  // every channel busy: this one is not heard
    channels_[std::size_t(ch)] = Channel{&source, own, clip.group, diesel};
    if (diesel) {
        SDL_LockAudio();
        diesel_.settle();
        SDL_UnlockAudio();
        Mix_RegisterEffect(ch, &AudioMixer::diesel_effect, nullptr, this);
    }
    level(ch);
    return ch;
}

void AudioMixer::diesel_effect(int, void* stream, int len, void* self) {
    auto* m = static_cast<AudioMixer*>(self);
    auto* out = static_cast<std::int16_t*>(stream);
    int frames = len / int(2 * sizeof(std::int16_t));
    while (frames > 0) {
        const int n = std::min(frames, int(m->diesel_buffer_.size()));
        m->diesel_.render(m->diesel_buffer_.data(), n);
        for (int i = 0; i < n; ++i) {
            const auto v = std::int16_t(std::lround(std::clamp(m->diesel_buffer_[std::size_t(i)] * 0.7f, -1.0f, 1.0f) * 32767.0f));
            out[2 * i] = out[2 * i + 1] = v;
        }
        out += 2 * n;
        frames -= n;
    }
}

void AudioMixer::halt(const AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    const int ch = it->second.channel;
    // The channel may have finished and been given to another sound since.
    if (ch >= 0 && channels_[std::size_t(ch)].source == &source && channels_[std::size_t(ch)].own) {
        Mix_HaltChannel(ch);
        channels_[std::size_t(ch)] = Channel{};
    }
    it->second.channel = -1;
}

void AudioMixer::level(int ch) {
    const Channel& c = channels_[std::size_t(ch)];
    if (!c.source) return;  // a one-shot whose source is gone keeps its last level
    const AudioSource& s = *c.source;
    float v = s.volume();
    if (c.group == "music") v *= duck_;
    Uint8 left = 255, right = 255;
    if (s.spatial) {
        if (Camera* cam = active_camera(Engine::get())) {
            const Object& ear = cam->object();
            const glm::vec3 rel = glm::inverse(ear.rotation()) * (s.object().position() - ear.position());
            const float d = glm::length(rel);
            v *= distance_gain(d, s.min_distance, s.max_distance);
            // Beside the listener the sound comes from one side; the far ear keeps some.
            const float pan = d > 1e-3f ? std::clamp(rel.x / d, -1.0f, 1.0f) : 0.0f;
            left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - 0.75f * pan)));
            right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + 0.75f * pan)));
        }
    }
    Mix_Volume(ch, mixer_volume(v));
    Mix_SetPanning(ch, left, right);
}

void AudioMixer::update(double dt) {
    if (!open_) return;
    // Music gives way to a voice line quickly and comes back slowly.
    bool voice = false;
    for (int ch = 0; ch < int(channels_.size()); ++ch) {
        if (!Mix_Playing(ch)) {
            if (!channels_[std::size_t(ch)].diesel) channels_[std::size_t(ch)].group.clear();
            continue;
        }
        if (channels_[std::size_t(ch)].group == "voice") voice = true;
    }
    const float target = voice ? kDuck : 1.0f;
    const float rate = float(dt) / (voice ? 0.15f : 0.8f);
    duck_ = duck_ < target ? std::min(target, duck_ + rate) : std::max(target, duck_ - rate);

    // The engine follows the bus being driven: idle at rest, rising with speed and throttle,
    // falling back when the driver lifts off and coasts.
    if (VehicleController* v = Engine::get().vehicles().active()) {
        const bool pulling = v->throttle * (v->speed_kmh >= -0.5f ? 1.0f : -1.0f) > 0.0f;
        const float load = pulling ? std::fabs(v->throttle) : 0.0f;
        diesel_.set_target(audio::Diesel::rpm_for(v->speed_kmh, v->max_speed, load), load);
    } else {
        diesel_.set_target(audio::Diesel::kIdleRpm, 0.0f);
    }

    for (int ch = 0; ch < int(channels_.size()); ++ch)
        if (Mix_Playing(ch) && channels_[std::size_t(ch)].source) level(ch);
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
    for (auto& ch : channels_)
        if (ch.source == source) ch.source = nullptr;  // its one-shots play out, but it is gone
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
        if (source->clip) voice.channel = start(source->clip.get(), *source, source->loop, true);
    }
    voice.plays = source->plays;
    if (voice.channel >= 0 && channels_[std::size_t(voice.channel)].source == source) level(voice.channel);
}

void AudioMixer::one_shot(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
    if (!open_) return;
    voices_[&source].plays = source.plays;  // a one-shot is no restart of the source's own clip
    if (clip) start(*clip, source, false, false);
}

}  // namespace velmora
