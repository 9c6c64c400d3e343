#pragma once
#include <memory>

namespace velmora {

class Component;
class AudioSource;
struct AudioClip;

// An engine part that runs beside the scripts every frame: physics, movers, animation,
// the vehicle controller, audio. It hears which components go live or dead.
class System {
public:
    virtual ~System() = default;
    virtual void fixed_step(double dt) { (void)dt; }
    virtual void update(double dt) { (void)dt; }
    virtual void late_update(double dt) { (void)dt; }
    virtual void component_live(Component& c, bool live) { (void)c, (void)live; }
    virtual void component_changed(Component& c) { (void)c; }
    virtual void one_shot(AudioSource& source, const std::shared_ptr<AudioClip>& clip) { (void)source, (void)clip; }
    virtual void scene_loaded() {}
};

}  // namespace velmora
