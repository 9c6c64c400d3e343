/*
 * Applies the volumes stored by AudioSystem1 to the scene's audio sources, once, in start; a
 * volume whose flag is not 1 leaves its sources as they are.
 */
#include "game/frontend/AudioSystemSet.h"

#include "game/frontend/SettingsKeys.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/services/Settings.h"

namespace velmora::game {

void AudioSystemSet::describe(ClassBuilder<AudioSystemSet>& d) {
    d.field("MusicClip", &AudioSystemSet::MusicClip)
        .field("SoundClip", &AudioSystemSet::SoundClip)
        .field("Gameplay", &AudioSystemSet::Gameplay)
        .field("SoundClipS", &AudioSystemSet::SoundClipS);
}

void AudioSystemSet::start() {
    const Settings& s = Engine::get().settings();
    const bool music = s.get_float(keys::Music00) == 1.0f;
    // With Gameplay set, SoundClipS must hold at least three entries: the loop indexes 0 to 2
    // without asking for the size.
    if (Gameplay && music)
        for (std::size_t k = 0; k < 3; ++k) SoundClipS[k].set_volume(s.get_float(keys::Music));
    if (music) MusicClip->set_volume(s.get_float(keys::Music));
    if (s.get_float(keys::Sound00) == 1.0f) SoundClip->set_volume(s.get_float(keys::Sound));
}

}  // namespace velmora::game
