#pragma once
#include "engine/core/System.h"

namespace velmora {

class Engine;

// The platform's vehicle controller at work: before every physics step the active
// vehicle controller drives its wheels from the axes "Vertical" and "Horizontal" plus
// the on-screen controls, and every other live controller lets go of its wheels; every
// frame it plays the bus's brake hiss and indicator tick; after the
// game's late updates the active chase camera follows its target.
class VehicleSystem : public System {
public:
    explicit VehicleSystem(Engine& engine) : engine_(engine) {}
    void fixed_step(double dt) override;
    void update(double dt) override;
    void scene_loaded() override;
    void late_update(double dt) override;

private:
    Engine& engine_;
};

}  // namespace velmora
