#include "game/vehicle/SoundPlayTime.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora::game {

void SoundPlayTime::describe(ClassBuilder<SoundPlayTime>& d) {
    d.field("playOnAwake", &SoundPlayTime::playOnAwake)
        .field("loopCheck", &SoundPlayTime::loopCheck)
        .field("waitTime", &SoundPlayTime::waitTime)
        .field("loopWaitTime", &SoundPlayTime::loopWaitTime)
        .field("sound01", &SoundPlayTime::sound01)
        .field("timer", &SoundPlayTime::timer)
        .field("loopTime", &SoundPlayTime::loopTime)
        .field("flag", &SoundPlayTime::flag)
        .field("audioSource", &SoundPlayTime::audioSource);
}

void SoundPlayTime::play_sound() {
    audioSource->clip.set(sound01.shared());
    audioSource->play();
}

void SoundPlayTime::start() {
    loopTime = loopWaitTime;
    audioSource.set(&object().get<AudioSource>());
    audioSource->play_on_awake = playOnAwake;
    if (audioSource->play_on_awake) {
        play_sound();
        if (!loopCheck) remove();  // the sound plays on
    } else {
        loopTime = 0;
    }
}

void SoundPlayTime::update() {
    // Once it has asked to be removed it has played its one sound; the removal itself
    // waits for the end of the frame.
    if (remove_requested()) return;
    const float dt = float(Engine::get().clock().delta_time());
    loopTime -= dt;
    timer += dt;
    if (timer >= waitTime && !flag && loopTime <= 0) {
        play_sound();
        flag = false;
        loopTime = loopWaitTime;
        if (!loopCheck) remove();
    }
}

}  // namespace velmora::game
