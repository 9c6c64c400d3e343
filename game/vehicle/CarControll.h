#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"
#include "engine/components/WheelCollider.h"

namespace velmora::game {

// A direct-drive controller for a vehicle on four wheel colliders: every frame the
// vertical axis drives the rear wheels, the horizontal axis steers the front wheels, and
// the rear wheels brake whenever there is no throttle at all.
class CarControll : public Script {
public:
    static const char* kind_name() { return "CarControll"; }
    static void describe(ClassBuilder<CarControll>& d);

    float MotorForce = 0;  // motor torque per unit of the vertical axis
    float SteerForce = 0;  // steer degrees per unit of the horizontal axis
    float BreakForce = 0;  // rear brake torque at zero throttle
    Ref<WheelCollider> FL_Wheel, FR_Wheel, BL_Wheel, BR_Wheel;

    void update() override;
};

}  // namespace velmora::game
