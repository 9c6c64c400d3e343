#pragma once
#include "engine/components/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// Puts the chosen volumes on a scene's sounds when the scene starts.
class AudioSystemSet : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "AudioSystemSet"; }
    static void describe(ClassBuilder<AudioSystemSet>& d);

    Ref<AudioSource> MusicClip;
    Ref<AudioSource> SoundClip;
    bool Gameplay = false;             // the extra sources follow the music volume too
    RefArray<AudioSource> SoundClipS;  // entries 0, 1 and 2 are used

    void start() override;
};

}  // namespace velmora::game
