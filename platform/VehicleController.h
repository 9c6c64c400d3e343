#pragma once
#include "platform/ChaseCamera.h"
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Slot.h"

namespace velmora {

// Drives the player's bus from the on-screen controls, keyboard or gamepad. The one that
// is live and was enabled last is the platform's active vehicle; its chase camera is the
// active chase camera.
class VehicleController : public Component {
public:
    static const char* kind_name() { return "VehicleController"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<VehicleController>& d);

    float max_speed = 60;      // km/h
    float motor_torque = 6000;  // per driven wheel at full throttle
    float brake_torque = 12000;
    float max_steer = 30;       // degrees
    Ref<ChaseCamera> camera;

protected:
    void on_live() override;
    void on_dead() override;
};

}  // namespace velmora
