#pragma once
#include <memory>

#include "engine/assets/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// A sound source. With play-on-awake it plays when it goes live (its object is switched
// on). Traced: "play PATH CLIP", "volume PATH VALUE". A spatial source is heard from its
// place: at full volume within min_distance of the listening camera, fading with
// distance to nothing at max_distance, and panned to the side it is on. A button plays
// one with the action {"target": PATH, "call": "AudioSource.Play"}.
class AudioSource : public Component {
public:
    static const char* kind_name() { return "AudioSource"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<AudioSource>& d);

    AssetRef<AudioClip> clip;
    bool play_on_awake = true;
    bool loop = false;
    bool spatial = false;
    float min_distance = 5, max_distance = 60;  // metres
    float volume() const { return volume_; }
    void set_volume(float v);
    void play();                                          // the source's own clip
    void play_one_shot(const std::shared_ptr<AudioClip>& c);  // a clip once, beside the current one
    void stop();
    bool playing() const { return playing_; }
    int plays = 0;  // how many times something was started on it

protected:
    void on_live() override;
    void on_dead() override;

private:
    float volume_ = 1.0f;
    bool playing_ = false;
};

}  // namespace velmora
