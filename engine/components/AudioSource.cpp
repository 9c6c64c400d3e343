/*
 * Keeps a source's play state and volume and tells the engine of each change by passing the
 * component itself, so the new state is set before the notice goes out. Starts and volume changes
 * are also traced; stops are not.
 */
#include "engine/components/AudioSource.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Format.h"

namespace velmora {

void AudioSource::describe(ClassBuilder<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume_)
        .field("playOnAwake", &AudioSource::play_on_awake)
        .field("loop", &AudioSource::loop)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::min_distance)
        .field("maxDistance", &AudioSource::max_distance)
        .op("Play", &AudioSource::play);  // a button's sound: "call": "AudioSource.Play"
}

void AudioSource::set_volume(float v) {
    if (std::isnan(v) || v == volume_) return;  // a NaN volume (a bad stored value) is no volume at all
    volume_ = v;
    Engine& e = Engine::get();
    e.trace().emit("volume " + object().path() + " " + num(v));
    e.notify_changed(*this);
}

void AudioSource::play() {
    playing_ = true;
    ++plays;
    Engine& e = Engine::get();
    e.trace().emit("play " + object().path() + " " + (clip ? clip->name : std::string("none")));
    e.notify_changed(*this);
}

// Leaves playing_ alone, so a one-shot does not mark a stopped source as playing. The clip travels
// in the call because it need not be the source's own.
void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& c) {
    ++plays;
    Engine& e = Engine::get();
    e.trace().emit("play " + object().path() + " " + (c ? c->name : std::string("none")));
    e.audio_one_shot(*this, c);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    Engine::get().notify_changed(*this);
}

// The live notice goes out before play() sends its change notice.
void AudioSource::on_live() {
    Engine::get().notify_live(*this, true);
    if (play_on_awake && clip) play();
}

// Clears the flag directly instead of calling stop(), so going dead sends no extra change notice.
void AudioSource::on_dead() {
    playing_ = false;
    Engine::get().notify_live(*this, false);
}

}  // namespace velmora
