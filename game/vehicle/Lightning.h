#pragma once
#include "engine/assets/AudioClip.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// Flashes `lightning` on and off at random intervals, with a thunder clap from
// `Thunder` shortly after each flash, for as long as its object is on.
class Lightning : public Script {
public:
    static const char* kind_name() { return "Lightning"; }
    static void describe(ClassBuilder<Lightning>& d);

    float offMin = 5, offMax = 30;    // dark time between flashes
    float onMin = 0.05f, onMax = 0.1f;  // flash time left after the thunder starts
    Slot lightning;
    AssetArray<AudioClip> Thunder;

    void on_enable() override;
    Sequence lighter();
};

}  // namespace velmora::game
