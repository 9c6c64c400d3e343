#pragma once
#include "platform/AudioSource.h"
#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

namespace velmora {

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

}  // namespace velmora
