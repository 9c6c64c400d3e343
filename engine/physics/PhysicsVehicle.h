#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/VehicleRaycaster.h"

namespace velmora {

struct PhysicsBody;

// A raycast vehicle on a dynamic chassis body. Holds the driver's inputs per wheel in
// game units (N*m, degrees) and turns them into Bullet's per-step values.
class PhysicsVehicle {
public:
    // Throws std::invalid_argument if the chassis is not dynamic or a wheel is malformed.
    PhysicsVehicle(btDiscreteDynamicsWorld& world, PhysicsBody& chassis, const VehicleDesc& desc, float gravity);
    ~PhysicsVehicle();
    PhysicsVehicle(const PhysicsVehicle&) = delete;
    PhysicsVehicle& operator=(const PhysicsVehicle&) = delete;

    int wheel_count() const { return int(wheels_.size()); }
    PhysicsBody& chassis() const { return chassis_; }

    // Wheel index out of range throws std::out_of_range.
    void set_motor_torque(int wheel, float newton_metres);
    void set_brake_torque(int wheel, float newton_metres);
    void set_steer_angle(int wheel, float degrees);
    WheelState wheel_state(int wheel) const;
    float speed() const;  // m/s along the chassis +Z, negative when reversing
    // The driven bus never sleeps; a parked one may. Letting go wakes it once so it
    // settles and then falls asleep on its own.
    void set_keep_awake(bool keep);
    bool keep_awake() const { return keep_awake_; }

    void before_step(float dt);
    void after_step(float dt);

private:
    struct Wheel {
        float motor = 0.0f;
        float brake = 0.0f;
        float steer_degrees = 0.0f;
        float rpm = 0.0f;
        float last_spin = 0.0f;
    };
    const Wheel& wheel(int index) const;
    Wheel& wheel(int index) { return const_cast<Wheel&>(std::as_const(*this).wheel(index)); }

    btDiscreteDynamicsWorld& world_;
    PhysicsBody& chassis_;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<Wheel> wheels_;
    bool keep_awake_ = true;
    float mass_height_ = 0.0f;
    btVector3 last_velocity_{0, 0, 0};
    btVector3 accel_{0, 0, 0};  // the chassis's acceleration, smoothed over a few steps
    bool measured_ = false;
};

}  // namespace velmora
