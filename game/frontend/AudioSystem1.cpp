/*
 * Carries the volumes between two sliders, the stored settings and two audio sources. start puts
 * stored volumes back on the sliders; after that Button picks one through S, and update copies its
 * value out every frame.
 */
#include "game/frontend/AudioSystem1.h"

#include "game/frontend/SettingsKeys.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/services/Settings.h"

namespace velmora::game {

void AudioSystem1::describe(ClassBuilder<AudioSystem1>& d) {
    d.field("volumessss", &AudioSystem1::volumessss)
        .field("Music", &AudioSystem1::Music)
        .field("Sound", &AudioSystem1::Sound)
        .field("MusicClip", &AudioSystem1::MusicClip)
        .field("SoundClip", &AudioSystem1::SoundClip)
        .field("S", &AudioSystem1::S);
    d.op("Button", &AudioSystem1::Button);
}

// A volume counts as chosen only when its flag reads exactly 1.
void AudioSystem1::start() {
    const Settings& s = Engine::get().settings();
    // The flag decides, not the value, so a stored volume of 0 is still restored.
    if (s.get_float(keys::Music00) == 1.0f) Music->set_value(s.get_float(keys::Music));
    if (s.get_float(keys::Sound00) == 1.0f) Sound->set_value(s.get_float(keys::Sound));
}

void AudioSystem1::update() {
    Settings& s = Engine::get().settings();
    if (S == 1) {
        volumessss = Music->value();
        s.set_float(keys::Music, volumessss);
        // Written along with the value, because start skips a stored volume whose flag is not 1.
        s.set_float(keys::Music00, 1.0f);
        MusicClip->set_volume(volumessss);
    }
    if (S == 2) {
        volumessss = Sound->value();
        s.set_float(keys::Sound, volumessss);
        s.set_float(keys::Sound00, 1.0f);
        SoundClip->set_volume(volumessss);
    }
}

// Any number but 1 or 2 matches neither branch in update, so no slider is followed.
void AudioSystem1::Button(int which) { S = which; }

}  // namespace velmora::game
