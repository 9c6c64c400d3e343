#include "engine/physics/PhysicsVehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/physics/CollisionFilter.h"
#include "engine/physics/GlmBullet.h"
#include "engine/physics/PhysicsBody.h"

namespace velmora {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

void check_wheel(const WheelDesc& w, std::size_t i) {
    auto bad = [&](const char* what) {
        throw std::invalid_argument("VehicleDesc: wheel " + std::to_string(i) + " " + what);
    };
    if (!(w.radius > 0.0f)) bad("radius must be positive");
    if (!(w.suspension_rest_length >= 0.0f)) bad("suspension rest length must not be negative");
    if (!(w.suspension_stiffness >= 0.0f) || !(w.suspension_damping >= 0.0f)) bad("suspension rates must not be negative");
    if (!(w.friction >= 0.0f)) bad("friction must not be negative");
    if (!(w.max_suspension_force >= 0.0f)) bad("max suspension force must not be negative");
}

}  // namespace

PhysicsVehicle::PhysicsVehicle(btDiscreteDynamicsWorld& world, PhysicsBody& chassis, const VehicleDesc& desc,
                               float gravity)
    : world_(world), chassis_(chassis), keep_awake_(desc.keep_awake), mass_height_(desc.mass_height) {
    if (chassis.kind != PhysicsBody::Kind::Dynamic)
        throw std::invalid_argument("add_vehicle: the chassis must be a dynamic body");
    if (desc.wheels.empty()) throw std::invalid_argument("add_vehicle: a vehicle needs wheels");
    for (std::size_t i = 0; i < desc.wheels.size(); ++i) check_wheel(desc.wheels[i], i);

    raycaster_ = std::make_unique<VehicleRaycaster>(world, *chassis.rigid, kWheelRayMask);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis.rigid.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right = X, up = Y, forward = Z

    const float mass = chassis.mass;
    const float share = mass / float(desc.wheels.size());
    const float load = share * gravity;  // static load on one wheel, N
    for (const WheelDesc& w : desc.wheels) {
        // Bullet's spring and damper rates are per kilogram of chassis; ours are plain N/m
        // and N*s/m so that content can state them like a real suspension.
        const float rest = w.suspension_rest_length;
        const float k = w.suspension_stiffness > 0.0f ? w.suspension_stiffness : load / std::max(0.5f * rest, 0.05f);
        const float c = w.suspension_damping > 0.0f ? w.suspension_damping : 0.4f * 2.0f * std::sqrt(k * share);
        tuning.m_suspensionStiffness = k / mass;
        tuning.m_suspensionCompression = c / mass;
        tuning.m_suspensionDamping = c / mass;
        tuning.m_frictionSlip = w.friction;
        tuning.m_maxSuspensionTravelCm = rest * 100.0f;
        // Bullet's default cap (6000 N) is a fraction of what one wheel of a bus carries:
        // the chassis would sink onto the road and grind along on contacts.
        tuning.m_maxSuspensionForce = w.max_suspension_force > 0.0f ? w.max_suspension_force : mass * gravity * 3.0f;
        btWheelInfo& info = vehicle_->addWheel(to_bt(w.connection_point), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               rest, w.radius, tuning, w.is_front);
        info.m_rollInfluence = w.roll_influence;
    }
    wheels_.resize(desc.wheels.size());
    world_.addAction(vehicle_.get());
    if (keep_awake_) chassis.rigid->forceActivationState(DISABLE_DEACTIVATION);
}

PhysicsVehicle::~PhysicsVehicle() {
    world_.removeAction(vehicle_.get());
    set_keep_awake(false);
}

void PhysicsVehicle::set_keep_awake(bool keep) {
    if (keep == keep_awake_) return;
    keep_awake_ = keep;
    if (keep) {
        chassis_.rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        chassis_.rigid->forceActivationState(ACTIVE_TAG);
        chassis_.rigid->activate(true);
    }
}

const PhysicsVehicle::Wheel& PhysicsVehicle::wheel(int index) const {
    if (index < 0 || index >= wheel_count())
        throw std::out_of_range("vehicle wheel " + std::to_string(index) + " out of range");
    return wheels_[std::size_t(index)];
}

void PhysicsVehicle::set_motor_torque(int index, float newton_metres) {
    wheel(index).motor = newton_metres;
}

void PhysicsVehicle::set_brake_torque(int index, float newton_metres) {
    wheel(index).brake = std::max(0.0f, newton_metres);
}

void PhysicsVehicle::set_steer_angle(int index, float degrees) {
    wheel(index).steer_degrees = degrees;
    vehicle_->setSteeringValue(degrees * std::numbers::pi_v<float> / 180.0f, index);
}

void PhysicsVehicle::before_step(float dt) {
    // Weight transfer: the tyres push on the road below the bus's mass, so cornering and
    // braking turn the body about its wheels until the springs hold it. The chassis origin
    // sits about road height, so that lever is added here, from the chassis's measured
    // acceleration along the road (capped, so a crash does not throw the body over).
    if (mass_height_ > 0.0f && measured_) {
        btRigidBody& body = *chassis_.rigid;
        bool grounded = false;
        for (int i = 0; i < wheel_count(); ++i) grounded |= vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
        if (grounded) {
            const btVector3 up = body.getWorldTransform().getBasis().getColumn(1);
            btVector3 along = accel_ - up * up.dot(accel_);
            constexpr btScalar kMaxAccel = 8.0;
            if (along.length2() > kMaxAccel * kMaxAccel) along *= kMaxAccel / along.length();
            const btScalar mass = chassis_.mass;
            body.applyTorqueImpulse((-mass_height_ * up).cross(along * mass) * dt);
        }
    }
    for (int i = 0; i < wheel_count(); ++i) {
        const Wheel& w = wheels_[std::size_t(i)];
        const float radius = float(vehicle_->getWheelInfo(i).m_wheelsRadius);
        // Bullet drops the brake of a wheel that has engine force, so a braking wheel
        // gets no drive. Its brake is an impulse cap per step: (torque / radius) * dt.
        if (w.brake > 0.0f) {
            vehicle_->applyEngineForce(0, i);
            vehicle_->setBrake(w.brake / radius * dt, i);
        } else {
            vehicle_->applyEngineForce(w.motor / radius, i);
            vehicle_->setBrake(0, i);
        }
    }
}

void PhysicsVehicle::after_step(float dt) {
    const btVector3 v = chassis_.rigid->getLinearVelocity();
    if (measured_) {
        const btVector3 a = (v - last_velocity_) / dt;
        accel_ += (a - accel_) * std::min(1.0f, dt / 0.08f);
    }
    last_velocity_ = v;
    measured_ = true;
    for (int i = 0; i < wheel_count(); ++i) {
        Wheel& w = wheels_[std::size_t(i)];
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        const float spin = float(info.m_rotation);
        w.rpm = (spin - w.last_spin) / dt * 60.0f / kTwoPi;
        // Keep the angle small so a long drive does not eat the float precision.
        const float wrapped = spin - kTwoPi * std::floor(spin / kTwoPi);
        info.m_rotation = wrapped;
        w.last_spin = wrapped;
    }
}

WheelState PhysicsVehicle::wheel_state(int index) const {
    const Wheel& w = wheel(index);
    // Refresh the pose for this step's spin; Bullet clears the contact flag while doing so.
    btWheelInfo& info = vehicle_->getWheelInfo(index);
    const bool in_contact = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(index, false);
    info.m_raycastInfo.m_isInContact = in_contact;
    WheelState s;
    s.position = to_glm(info.m_worldTransform.getOrigin());
    s.rotation = to_glm(info.m_worldTransform.getRotation());
    s.rpm = w.rpm;
    s.spin_angle = float(info.m_rotation);
    s.steer_angle = w.steer_degrees;
    s.in_contact = info.m_raycastInfo.m_isInContact;
    if (s.in_contact) {
        s.contact_point = to_glm(info.m_raycastInfo.m_contactPointWS);
        s.contact_normal = to_glm(info.m_raycastInfo.m_contactNormalWS);
    }
    s.suspension_length = float(info.m_raycastInfo.m_suspensionLength);
    s.suspension_force = s.in_contact ? float(info.m_wheelsSuspensionForce) : 0.0f;
    return s;
}

float PhysicsVehicle::speed() const {
    const btRigidBody& body = *chassis_.rigid;
    const btVector3 forward = body.getWorldTransform().getBasis().getColumn(2);
    return float(body.getLinearVelocity().dot(forward));
}

}  // namespace velmora
