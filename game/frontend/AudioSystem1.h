#pragma once
#include "engine/components/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/ui/Slider.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// The volume panel: the slider last touched is live, and its value is stored and
// applied to its sound on every frame.
class AudioSystem1 : public Script {
public:
    using Script::start;
    static const char* kind_name() { return "AudioSystem1"; }
    static void describe(ClassBuilder<AudioSystem1>& d);

    float volumessss = 0;      // the volume last taken from a slider
    Ref<Slider> Music;         // music volume slider
    Ref<Slider> Sound;         // sound-effect volume slider
    Ref<AudioSource> MusicClip;
    Ref<AudioSource> SoundClip;
    int S = 0;                 // live slider: 0 none, 1 music, 2 sound

    void start() override;
    void update() override;
    void Button(int which);
};

}  // namespace velmora::game
