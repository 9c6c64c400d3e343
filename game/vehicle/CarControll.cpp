#include "game/vehicle/CarControll.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/services/Input.h"

namespace velmora::game {

void CarControll::describe(ClassBuilder<CarControll>& d) {
    d.field("MotorForce", &CarControll::MotorForce)
        .field("SteerForce", &CarControll::SteerForce)
        .field("BreakForce", &CarControll::BreakForce)
        .field("FL_Wheel", &CarControll::FL_Wheel)
        .field("FR_Wheel", &CarControll::FR_Wheel)
        .field("BL_Wheel", &CarControll::BL_Wheel)
        .field("BR_Wheel", &CarControll::BR_Wheel);
}

void CarControll::update() {
    Input& in = Engine::get().input();
    const float v = in.axis("Vertical");
    const float h = in.axis("Horizontal");
    // Rear-wheel drive; reverse is negative torque, not braking.
    BR_Wheel->motor_torque = v * MotorForce;
    BL_Wheel->motor_torque = v * MotorForce;
    FL_Wheel->steer_angle = h * SteerForce;
    FR_Wheel->steer_angle = h * SteerForce;
    // Any throttle at all, forward or back, lets the bus roll freely.
    const float brake = v == 0.0f ? BreakForce : 0.0f;
    BL_Wheel->brake_torque = brake;
    BR_Wheel->brake_torque = brake;
}

}  // namespace velmora::game
