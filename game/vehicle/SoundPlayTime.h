#pragma once
#include "engine/assets/AudioClip.h"
#include "engine/components/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// Plays `sound01` on its object's audio source: at once (play-on-awake), once after
// `waitTime`, or, with `loopCheck`, again every `loopWaitTime` seconds after that.
// Without `loopCheck` it removes itself after its one playback.
class SoundPlayTime : public Script {
public:
    static const char* kind_name() { return "SoundPlayTime"; }
    static void describe(ClassBuilder<SoundPlayTime>& d);

    bool playOnAwake = false;
    bool loopCheck = false;
    float waitTime = 1;
    float loopWaitTime = 0;
    AssetRef<AudioClip> sound01;
    float timer = 0;
    float loopTime = 0;
    bool flag = false;  // while set, no timed playback happens
    Ref<AudioSource> audioSource;

    using Script::start;
    void start() override;
    void update() override;

private:
    void play_sound();
};

}  // namespace velmora::game
