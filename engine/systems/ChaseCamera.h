#pragma once
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

namespace velmora {

// The camera that follows the player's bus at a distance behind it and a height above.
// It moves its own object (the chase-camera rig); the camera itself sits below it. When
// it is the active chase camera the VehicleSystem moves it every frame, after the game's
// late updates: it eases towards its place behind the target and looks at the target.
class ChaseCamera : public Component {
public:
    static const char* kind_name() { return "ChaseCamera"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<ChaseCamera>& d);

    Slot target;  // empty or switched off: the object of the active vehicle controller
    float distance = 12;
    float height = 3;
    float smoothing = 5;  // how fast it catches up, per second

    // Where it wants to stand for a target at this pose.
    glm::vec3 place_behind(const Object& target) const;
    // One frame of following; the first after going live jumps straight to its place.
    void follow(const Object& target, double dt);

protected:
    void on_live() override { snap_ = true; }

private:
    bool snap_ = true;
};

}  // namespace velmora
