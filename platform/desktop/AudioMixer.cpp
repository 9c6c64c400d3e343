#include "platform/desktop/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>

#include "engine/assets/AudioClip.h"
#include "engine/audio/Pcm.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/systems/ActiveCamera.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"

namespace velmora {

namespace {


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

// An OGG Vorbis file (its first bytes "OggS") is left to SDL_mixer's decoder, once it is
// known to be a regular file within the size bound. Throws std::runtime_error.
Mix_Chunk* ogg_chunk(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, 4);
    if (std::memcmp(magic, "OggS", 4) != 0) return nullptr;
    if (std::filesystem::file_size(path, ec) > audio::kClipWavLimits.max_bytes)
        throw std::runtime_error(path.string() + ": larger than " +
                                 std::to_string(audio::kClipWavLimits.max_bytes >> 20) + " MiB");
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) throw std::runtime_error(path.string() + ": " + Mix_GetError());
    return chunk;
}

// A WAV file read by our own reader (which refuses a broken, oversized or blocking file
// with its cause) and converted to the device's rate and channels. Throws
// std::runtime_error.
std::vector<std::int16_t> file_samples(const std::filesystem::path& path) {
    const audio::Pcm pcm = audio::read_wav(path);
    if (pcm.samples.empty()) throw std::runtime_error(path.string() + ": holds no sound");
    int rate = AudioMixer::kRate, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS)
        throw std::runtime_error(path.string() + ": the audio device takes no 16-bit samples");
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(pcm.channels), pcm.rate, AUDIO_S16SYS, Uint8(channels), rate) < 0)
        throw std::runtime_error(path.string() + ": cannot be converted for the device (" + SDL_GetError() + ")");
    const std::size_t in_bytes = pcm.samples.size() * sizeof(float);
    std::vector<Uint8> buffer(std::max<std::size_t>(1, in_bytes * std::size_t(std::max(1, cvt.len_mult))));
    std::memcpy(buffer.data(), pcm.samples.data(), in_bytes);
    cvt.buf = buffer.data();
    cvt.len = int(in_bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        throw std::runtime_error(path.string() + ": cannot be converted for the device (" + SDL_GetError() + ")");
    const std::size_t out_bytes = cvt.needed ? std::size_t(cvt.len_cvt) : in_bytes;
    std::vector<std::int16_t> out(out_bytes / sizeof(std::int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
    return out;
}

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
    Mix_Volume(-1, MIX_MAX_VOLUME);  // the channels' levels are the gain effect's
    channels_.assign(kChannels, Channel{});
    diesel_buffer_.assign(8192, 0.0f);
    // The engine's channel plays silence that its effect overwrites with the synthesis.
    silence_.assign(std::size_t(kRate / 10) * 2, 0);
    silence_chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()), Uint32(silence_.size() * sizeof(std::int16_t)));
    Mix_SetPostMix(&AudioMixer::limit_output, this);
}

// The mix comes in 12 dB down (nothing has been clamped unless the channels' sum went four
// times over full scale): it is brought back up and limited at the ceiling.
void AudioMixer::limit_output(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    auto* s = reinterpret_cast<std::int16_t*>(stream);
    const int frames = len / int(2 * sizeof(std::int16_t));
    m->mix_.resize(std::size_t(frames) * 2);
    constexpr float up = 1.0f / (kHeadroom * 32768.0f);
    for (std::size_t i = 0; i < m->mix_.size(); ++i) m->mix_[i] = float(s[i]) * up;
    m->limiter_.process(m->mix_.data(), frames);
    for (std::size_t i = 0; i < m->mix_.size(); ++i)
        s[i] = std::int16_t(std::clamp(std::lround(m->mix_[i] * 32768.0f), -32768L, 32767L));
}

// A channel's level and pan, gliding over the buffer from what was heard last to what the
// game set; a sound just started comes in at its level at once.
void AudioMixer::gain_effect(int channel, void* stream, int len, void* self) {
    auto* m = static_cast<AudioMixer*>(self);
    if (channel < 0 || channel >= kChannels) return;
    auto* s = static_cast<std::int16_t*>(stream);
    const int frames = len / int(2 * sizeof(std::int16_t));
    float* heard = &m->gain_heard_[std::size_t(2 * channel)];
    const float to[2] = {m->gain_set_[std::size_t(2 * channel)].load(std::memory_order_relaxed),
                         m->gain_set_[std::size_t(2 * channel + 1)].load(std::memory_order_relaxed)};
    if (m->gain_fresh_[std::size_t(channel)].exchange(false)) heard[0] = to[0], heard[1] = to[1];
    for (int c = 0; c < 2; ++c) {
        const float from = heard[c], step = frames > 0 ? (to[c] - from) / float(frames) : 0.0f;
        for (int i = 0; i < frames; ++i) {
            const float g = kHeadroom * (from + step * float(i + 1));
            s[2 * i + c] = std::int16_t(std::clamp(std::lround(float(s[2 * i + c]) * g), -32768L, 32767L));
        }
        heard[c] = to[c];
    }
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
        const std::filesystem::path path = clip_path(content_dir_, clip.file);
        try {
            sound.chunk = ogg_chunk(path);
            if (!sound.chunk) {
                sound.samples = file_samples(path);
                sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                                Uint32(sound.samples.size() * sizeof(std::int16_t)));
            }
        } catch (const std::runtime_error& e) {
            if (reported_.insert(path.string()).second)
                std::cerr << "velmora: clip " << clip.name << ": " << e.what() << "; it stays silent\n";
        }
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
    if (diesel)  // the engine already runs: this source holds it too
        for (int k = 0; k < int(channels_.size()); ++k)
            if (channels_[std::size_t(k)].diesel && Mix_Playing(k)) {
                if (std::find(engine_holders_.begin(), engine_holders_.end(), &source) == engine_holders_.end())
                    engine_holders_.push_back(&source);
                hold_engine(k);
                return k;
            }
    // A free channel gets its level and effects before a sample of it is mixed.
    int ch = -1;
    for (int k = 0; k < int(channels_.size()) && ch < 0; ++k)
        if (!Mix_Playing(k)) ch = k;
    if (ch < 0) return -1;  // every channel busy: this one is not heard
    channels_[std::size_t(ch)] = Channel{&source, own, clip.group, diesel, clip.name};
    if (diesel) {
        engine_holders_.assign(1, &source);
        {
            std::lock_guard<std::mutex> hold(diesel_lock_);
            diesel_.settle();
        }
        Mix_RegisterEffect(ch, &AudioMixer::diesel_effect, nullptr, this);
    }
    Mix_RegisterEffect(ch, &AudioMixer::gain_effect, nullptr, this);
    gain_fresh_[std::size_t(ch)] = true;
    level(ch);
    if (Mix_PlayChannel(ch, chunk, diesel || loop ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(ch);
        channels_[std::size_t(ch)] = Channel{};
        if (diesel) engine_holders_.clear();
        return -1;
    }
    return ch;
}

// The engine's channel follows the loudest of the sources holding it.
void AudioMixer::hold_engine(int ch) {
    const AudioSource* loudest = nullptr;
    for (const AudioSource* s : engine_holders_)
        if (!loudest || s->volume() > loudest->volume()) loudest = s;
    channels_[std::size_t(ch)].source = loudest;
    if (loudest) level(ch);
}

void AudioMixer::diesel_effect(int, void* stream, int len, void* self) {
    auto* m = static_cast<AudioMixer*>(self);
    auto* out = static_cast<std::int16_t*>(stream);
    int frames = len / int(2 * sizeof(std::int16_t));
    std::lock_guard<std::mutex> hold(m->diesel_lock_);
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
    it->second.channel = -1;
    if (ch < 0) return;
    Channel& c = channels_[std::size_t(ch)];
    if (c.diesel) {  // the engine stops with the last source that holds it
        const auto held = std::find(engine_holders_.begin(), engine_holders_.end(), &source);
        if (held == engine_holders_.end()) return;
        engine_holders_.erase(held);
        if (!engine_holders_.empty()) {
            hold_engine(ch);
            return;
        }
        Mix_HaltChannel(ch);
        c = Channel{};
        return;
    }
    // The channel may have finished and been given to another sound since.
    if (c.source == &source && c.own) {
        Mix_HaltChannel(ch);
        c = Channel{};
    }
}

void AudioMixer::level(int ch) {
    const Channel& c = channels_[std::size_t(ch)];
    if (!c.source) return;  // a one-shot whose source is gone keeps its last level
    const AudioSource& s = *c.source;
    float v = s.volume();
    if (c.group == "music") v *= duck_;
    float left = 1, right = 1;
    if (s.spatial) {
        if (Camera* cam = active_camera(Engine::get())) {
            const Object& ear = cam->object();
            const glm::vec3 rel = glm::inverse(ear.rotation()) * (s.object().position() - ear.position());
            const float d = glm::length(rel);
            v *= distance_gain(d, s.min_distance, s.max_distance);
            // Beside the listener the sound comes from one side; the far ear keeps some.
            const float pan = d > 1e-3f ? std::clamp(rel.x / d, -1.0f, 1.0f) : 0.0f;
            left = std::min(1.0f, 1.0f - 0.75f * pan);
            right = std::min(1.0f, 1.0f + 0.75f * pan);
        }
    }
    v = std::clamp(v, 0.0f, 1.0f);
    gain_set_[std::size_t(2 * ch)].store(v * left, std::memory_order_relaxed);
    gain_set_[std::size_t(2 * ch + 1)].store(v * right, std::memory_order_relaxed);
}

void AudioMixer::update(double dt) {
    if (!open_) return;
    // Music gives way to a voice line or a cue (the win or loss jingle, the crash) quickly
    // and comes back slowly.
    bool voice = false;
    for (int ch = 0; ch < int(channels_.size()); ++ch) {
        if (!Mix_Playing(ch)) {
            if (!channels_[std::size_t(ch)].diesel) channels_[std::size_t(ch)].group.clear();
            continue;
        }
        const std::string& g = channels_[std::size_t(ch)].group;
        if (g == "voice" || g == "cue") voice = true;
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

    for (int ch = 0; ch < int(channels_.size()); ++ch) {
        if (!Mix_Playing(ch)) continue;
        if (channels_[std::size_t(ch)].diesel) hold_engine(ch);
        else if (channels_[std::size_t(ch)].source) level(ch);
    }
}

std::vector<std::string> AudioMixer::heard() const {
    std::vector<std::string> out;
    if (!open_) return out;
    for (int ch = 0; ch < int(channels_.size()); ++ch)
        if (Mix_Playing(ch)) {
            const Channel& c = channels_[std::size_t(ch)];
            out.push_back((c.source ? c.source->object().path() : std::string("-")) + " " + c.clip);
        }
    return out;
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
    std::erase(engine_holders_, source);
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
