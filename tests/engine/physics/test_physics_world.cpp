/*
 * Checks PhysicsWorld by simulation: each test builds a small scene, advances it in fixed steps
 * and compares the poses, speeds and events that come out with values worked out by hand. Small
 * builders add the road, trigger boxes, walkers and a four-wheeled bus, and return the handles
 * that later calls and event checks need. A body has to exist before its colliders, and a bus body
 * before its vehicle, since each later step takes the earlier handle. Events come back from each
 * step, so a test gathers them over a run and then looks at their number, order and sides. Each
 * test builds its own worlds, so no simulation state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace velmora {
namespace {

// The two constants must agree: 50 steps make one second only while the fixed step is 0.02 s. If
// the default step changed, every duration and distance worked out below would shift with it.
constexpr float kDt = PhysicsWorld::kDefaultFixedStep;
constexpr int kStepsPerSecond = 50;

// Appends each step's events before stepping again, so the result holds the whole run in the order
// it happened, not just the last step. Zero steps give an empty list.
std::vector<PhysicsEvent> run(PhysicsWorld& world, int steps) {
    std::vector<PhysicsEvent> all;
    for (int i = 0; i < steps; ++i) {
        const auto& events = world.step(kDt);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

int count(const std::vector<PhysicsEvent>& events, PhysicsEventType type) {
    int n = 0;
    for (const PhysicsEvent& e : events) n += e.type == type;
    return n;
}

// Road surface at y = 0.
ColliderId add_ground(PhysicsWorld& world) {
    // The box is placed by its centre and full size, so a height of 1 m centred at -0.5 puts the
    // top face at 0. It reaches 200 m from the origin each way, which bounds how far a bus may
    // drive. The last argument is the user id.
    return world.add_static_box({0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f}, {1, 0, 0, 0}, 1);
}

// No body is set, so the zone is static, and a test sees it react only to colliders that belong to
// a body.
ColliderId add_trigger_box(PhysicsWorld& world, glm::vec3 center, glm::vec3 size, std::uint64_t user = 0) {
    ColliderDesc desc;
    desc.position = center;
    desc.size = size;
    desc.is_trigger = true;
    desc.user_id = user;
    return world.add_collider(desc);
}

// Both handles are needed: the body is what gets moved, while events name the capsule.
struct Walker {
    BodyId body;
    ColliderId capsule;
};

// The capsule keeps its default offset, so it is centred on the body: at y = 1 a height of 1.8 m
// spans 0.1 to 1.9 and stays clear of a road at 0. The user id 77 is what the passage test expects
// back in its events.
Walker add_walker(PhysicsWorld& world, glm::vec3 at, bool kinematic = true) {
    BodyDesc bd;
    bd.kinematic = kinematic;
    bd.mass = 80.0f;
    bd.position = at;
    Walker w;
    w.body = world.add_body(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::Capsule;
    cd.body = w.body;
    cd.radius = 0.3f;
    cd.height = 1.8f;
    cd.user_id = 77;
    w.capsule = world.add_collider(cd);
    return w;
}

// A 12 t city bus: body origin at the centre of mass, chassis box 2.5 x 2.5 x 12 m,
// four wheels of 0.5 m on 0.3 m of suspension, connected 0.9 m below the origin.
struct Bus {
    // Events name the chassis, pose and velocity calls take the body, and wheel calls take the
    // vehicle.
    BodyId body;
    ColliderId chassis;
    VehicleId vehicle;
};
constexpr float kBusMass = 12000.0f;
constexpr float kWheelRadius = 0.5f;
constexpr float kRestLength = 0.3f;
// Unloaded, a wheel's lowest point is 0.9 + 0.3 + 0.5 = 1.7 m below the origin and the chassis
// floor 1.25 m, so the box hangs 0.45 m clear before the springs sag.
constexpr float kConnectionY = -0.9f;

// Most tests leave the stiffness at 0 and still expect the bus to ride on its wheels, near 1.55 m
// in the drag test, so 0 must not be taken as a limp spring.
Bus add_bus(PhysicsWorld& world, glm::vec3 at, float stiffness = 0.0f) {
    Bus bus;
    BodyDesc bd;
    bd.mass = kBusMass;
    bd.position = at;
    bus.body = world.add_body(bd);
    ColliderDesc cd;
    cd.body = bus.body;
    cd.size = {2.5f, 2.5f, 12.0f};
    cd.user_id = 500;
    bus.chassis = world.add_collider(cd);
    VehicleDesc vd;
    // The loop order fixes the wheel indices the tests rely on: 0 and 1 are the front pair at z =
    // 4, 2 and 3 the rear pair at z = -4, with the +X wheel first in each pair. Swapping the loops
    // would put torque and steering on the wrong wheels.
    for (float z : {4.0f, -4.0f})
        for (float x : {1.1f, -1.1f}) {
            WheelDesc w;
            w.connection_point = {x, kConnectionY, z};
            w.radius = kWheelRadius;
            w.suspension_rest_length = kRestLength;
            w.suspension_stiffness = stiffness;
            // Forward is +Z, so the wheels with positive z are the front ones.
            w.is_front = z > 0.0f;
            vd.wheels.push_back(w);
        }
    bus.vehicle = world.add_vehicle(bus.body, vd);
    return bus;
}

void set_all(PhysicsWorld& world, const Bus& bus, float motor, float brake) {
    for (int i = 0; i < world.wheel_count(bus.vehicle); ++i) {
        world.set_motor_torque(bus.vehicle, i, motor);
        world.set_brake_torque(bus.vehicle, i, brake);
    }
}

// Settled on its wheels and rolling forward at `speed`.
Bus rolling_bus(PhysicsWorld& world, float speed) {
    // The bus starts just above its riding height and gets two seconds to settle before the speed
    // is set. Otherwise the drop onto the springs would mix with the motion being measured.
    add_ground(world);
    Bus bus = add_bus(world, {0.0f, 1.6f, 0.0f});
    run(world, 2 * kStepsPerSecond);
    world.set_linear_velocity(bus.body, {0.0f, 0.0f, speed});
    return bus;
}

// The zone spans x -1 to 3 and z 1 to 5 with its top at 0.4 m, so wheel 0 at (1.1, 4) stands
// inside it. A ray that stopped at the zone would put that wheel's centre near 0.9 m instead of
// 0.5 m.
TEST(PhysicsWorldBus, RestsOnItsSuspensionAboveTheRoad) {
    PhysicsWorld world;
    add_ground(world);
    // A low bus-stop zone under one wheel must not hide the road from the wheel's ray.
    const ColliderId stop = add_trigger_box(world, {1.0f, 0.2f, 3.0f}, {4.0f, 0.4f, 4.0f}, 9);
    const float k = 200000.0f;  // N/m per wheel
    const Bus bus = add_bus(world, {0.0f, 2.0f, 0.0f}, k);
    const auto events = run(world, 4 * kStepsPerSecond);
    // Each wheel carries 12000 * 9.81 / 4 = 29430 N, which presses a 200000 N/m spring in by 0.147
    // m. The origin then rests at 0.3 - 0.147 + 0.5 + 0.9 = 1.553 m.
    const float sag = kBusMass * 9.81f / 4.0f / k;
    const float expected = kRestLength - sag + kWheelRadius - kConnectionY;
    EXPECT_NEAR(world.position(bus.body).y, expected, 0.02f);
    const glm::vec3 settled = world.position(bus.body);
    // Ten more steps, 0.2 s, may move the bus by 5 mm at most, so the height above is a rest
    // position and not a point passed in a bounce.
    run(world, 10);
    EXPECT_NEAR(glm::length(world.position(bus.body) - settled), 0.0f, 0.005f);
    EXPECT_FALSE(world.is_sleeping(bus.body));  // the driven bus never sleeps
    float carried = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const WheelState w = world.wheel_state(bus.vehicle, i);
        EXPECT_TRUE(w.in_contact) << i;
        EXPECT_NEAR(w.suspension_force, kBusMass * 9.81f / 4.0f, 3000.0f) << i;
        EXPECT_NEAR(w.position.y, kWheelRadius, 0.02f) << i;
        carried += w.suspension_force;
    }
    // The sum is held to 2 percent while a single wheel may be off by 3000 N, about 10 percent:
    // load may shift between wheels, but together they must carry the full weight.
    EXPECT_NEAR(carried, kBusMass * 9.81f, 0.02f * kBusMass * 9.81f);
    // The chassis rides on its springs, never on a contact with the road.
    EXPECT_EQ(count(events, PhysicsEventType::CollisionEnter), 0);
    // The chassis floor settles at 1.553 - 1.25 = 0.30 m, below the zone's top at 0.4 m, so the
    // sinking bus enters the zone once and stays in it.
    ASSERT_EQ(count(events, PhysicsEventType::TriggerEnter), 1);
    EXPECT_EQ(events.front().a, stop);
    EXPECT_EQ(events.front().b, bus.chassis);
}

TEST(PhysicsWorldBus, MotorTorqueDrivesItForwardAndTheWheelsTurn) {
    PhysicsWorld world;
    add_ground(world);
    const Bus bus = add_bus(world, {0.0f, 1.6f, 0.0f});
    run(world, kStepsPerSecond);
    for (int rear : {2, 3}) world.set_motor_torque(bus.vehicle, rear, 4000.0f);
    run(world, 5 * kStepsPerSecond);

    // 2 x 4000 N*m on 0.5 m wheels is 16 kN: about 1.3 m/s^2 on 12 t.
    const float speed = world.vehicle_speed(bus.vehicle);
    // Without losses 1.33 m/s^2 for 5 s gives 6.7 m/s; the bounds leave room for losses and slip.
    // The distance would be about 16.7 m, well over the 10 m asked for below.
    EXPECT_GT(speed, 5.0f);
    EXPECT_LT(speed, 8.0f);
    EXPECT_NEAR(world.vehicle_speed_kmh(bus.vehicle), speed * 3.6f, 1e-3f);
    EXPECT_GT(world.position(bus.body).z, 10.0f);
    // One turn covers the circumference, 3.14 m, so 6.7 m/s is about 127 turns a minute. Wheel 0
    // is an undriven front wheel, so its turning comes from rolling on the road and not from the
    // motor.
    const float expected_rpm = speed / (2.0f * 3.14159265f * kWheelRadius) * 60.0f;
    EXPECT_NEAR(world.wheel_state(bus.vehicle, 0).rpm, expected_rpm, expected_rpm * 0.05f);

    // Positive steering swings the nose towards +X.
    for (int front : {0, 1}) world.set_steer_angle(bus.vehicle, front, 20.0f);
    // The rear torque is still on, so the bus keeps moving while it turns. Only the sideways
    // change from this point counts.
    const float x0 = world.position(bus.body).x;
    run(world, 2 * kStepsPerSecond);
    EXPECT_GT(world.position(bus.body).x, x0 + 1.0f);
    EXPECT_FLOAT_EQ(world.wheel_state(bus.vehicle, 0).steer_angle, 20.0f);
}

TEST(PhysicsWorldBus, BrakeTorqueStopsItWhereRollingDoesNot) {
    PhysicsWorld coasting;
    const Bus coast = rolling_bus(coasting, 15.0f);
    run(coasting, 4 * kStepsPerSecond);
    EXPECT_GT(coasting.vehicle_speed(coast.vehicle), 13.0f);

    PhysicsWorld braking;
    const Bus brake = rolling_bus(braking, 15.0f);
    // Taken as torque over radius, four brakes of 8000 give 64 kN, or 5.3 m/s^2, and stop 15 m/s
    // in about 2.8 s. If the throttle were merely subtracted, 40 kN would leave about 1.7 m/s
    // after the 4 s, and the check would fail.
    set_all(braking, brake, 3000.0f, 8000.0f);  // the brake wins over the throttle
    run(braking, 4 * kStepsPerSecond);
    EXPECT_LT(std::abs(braking.vehicle_speed(brake.vehicle)), 0.3f);
}

TEST(PhysicsWorldBus, DragHoldsOrLetsItRoll) {
    struct Case {
        float drag;
        bool stops;
    };
    // 5: cutscene or pause, 6: bus stop, 10: after a crash, 0.01 and 0.1: driving.
    for (const Case c : {Case{5.0f, true}, Case{6.0f, true}, Case{10.0f, true}, Case{0.01f, false}, Case{0.1f, false}}) {
        PhysicsWorld world;
        const Bus bus = rolling_bus(world, 15.0f);
        world.set_drag(bus.body, c.drag);
        run(world, 3 * kStepsPerSecond);
        const float speed = world.vehicle_speed(bus.vehicle);
        if (c.stops)
            EXPECT_LT(std::abs(speed), 0.1f) << "drag " << c.drag;
        else
            EXPECT_GT(speed, 0.7f * 15.0f) << "drag " << c.drag;
        EXPECT_NEAR(world.position(bus.body).y, 1.55f, 0.1f) << "drag " << c.drag;  // still on its wheels
    }
}

TEST(PhysicsWorldTriggers, OneEnterAndOneExitPerPassage) {
    for (const bool kinematic : {true, false}) {
        // The argument is the gravity. At zero, the dynamic walker flies straight through the zone
        // at the same height as the kinematic one, with no floor needed.
        PhysicsWorld world(glm::vec3(0.0f));
        const ColliderId zone = add_trigger_box(world, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 42);
        const Walker w = add_walker(world, {-5.0f, 1.0f, 0.0f}, kinematic);
        if (!kinematic) world.set_linear_velocity(w.body, {2.5f, 0.0f, 0.0f});
        std::vector<PhysicsEvent> events;
        for (int i = 0; i < 4 * kStepsPerSecond; ++i) {
            // A move of 0.05 m per 0.02 s step is 2.5 m/s, the speed given to the dynamic walker,
            // so both cases can share the checks below. The walk runs from -5 to 4.95, and with a
            // radius of 0.3 it overlaps the zone while x is between about -1.3 and 1.3.
            if (kinematic) world.set_pose(w.body, {-5.0f + 0.05f * float(i), 1.0f, 0.0f}, {1, 0, 0, 0});
            const auto& step = world.step(kDt);
            events.insert(events.end(), step.begin(), step.end());
        }
        ASSERT_GT(world.position(w.body).x, 3.0f) << kinematic;
        EXPECT_NEAR(world.linear_velocity(w.body).x, 2.5f, 0.01f) << kinematic;  // walkers get a velocity
        ASSERT_EQ(events.size(), 2u) << kinematic;
        EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
        EXPECT_EQ(events[1].type, PhysicsEventType::TriggerExit);
        for (const PhysicsEvent& e : events) {
            EXPECT_EQ(e.a, zone);
            EXPECT_EQ(e.b, w.capsule);
            EXPECT_EQ(e.user_a, 42u);
            EXPECT_EQ(e.user_b, 77u);
        }
    }
}

TEST(PhysicsWorldTriggers, OverlapIsDecidedAtTheSurfaces) {
    // A trigger ball of radius 1 at the origin; each shape reaches 0.5 m towards it
    // from its centre, so it overlaps at 1.45 m and does not at 1.55 m.
    ColliderDesc ball;
    ball.shape = ColliderShape::Sphere;
    ball.radius = 0.5f;
    ColliderDesc box;
    ColliderDesc capsule;
    capsule.shape = ColliderShape::Capsule;
    // Direction 0 lays the capsule along X, so a rounded end points at the ball. Its reach of 0.5
    // m is half the height, not the radius.
    capsule.direction = 0;
    capsule.radius = 0.25f;
    capsule.height = 1.0f;
    struct Case {
        const char* name;
        ColliderDesc desc;
        float x;
        bool overlaps;
    };
    for (const Case& c : {Case{"ball in", ball, 1.45f, true}, Case{"ball out", ball, 1.55f, false},
                          Case{"box in", box, 1.45f, true}, Case{"box out", box, 1.55f, false},
                          Case{"capsule in", capsule, 1.45f, true}, Case{"capsule out", capsule, 1.55f, false}}) {
        PhysicsWorld world(glm::vec3(0.0f));
        ColliderDesc zone;
        zone.shape = ColliderShape::Sphere;
        zone.radius = 1.0f;
        zone.is_trigger = true;
        world.add_collider(zone);
        BodyDesc bd;
        // The probe needs a body, since a trigger does not report a standalone collider. Kinematic
        // keeps it exactly at the tested distance.
        bd.kinematic = true;
        bd.position = {c.x, 0.0f, 0.0f};
        // The case is const and shared, so a copy takes the handle of the body made in this world.
        ColliderDesc desc = c.desc;
        desc.body = world.add_body(bd);
        world.add_collider(desc);
        // The surfaces touch at 1.0 + 0.5 = 1.5 m, and each case lies 5 cm to one side. A test on
        // bounding boxes or with a wide margin would report the 1.55 m cases too. One step must be
        // enough for the enter.
        EXPECT_EQ(count(run(world, 1), PhysicsEventType::TriggerEnter), c.overlaps ? 1 : 0) << c.name;
    }
}

TEST(PhysicsWorldTriggers, DisablingOrRemovingInsideForgetsThePair) {
    enum class Action { DisableZone, DisableWalker, RemoveZone };
    for (const Action action : {Action::DisableZone, Action::DisableWalker, Action::RemoveZone}) {
        PhysicsWorld world(glm::vec3(0.0f));
        const ColliderId zone = add_trigger_box(world, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        const Walker w = add_walker(world, {0.0f, 1.0f, 0.0f});
        ASSERT_EQ(count(run(world, 2), PhysicsEventType::TriggerEnter), 1);

        // The pair has to be forgotten whichever side goes away, so one case switches off the
        // walker's capsule and the others act on the zone.
        const ColliderId gone = action == Action::DisableWalker ? w.capsule : zone;
        if (action == Action::RemoveZone) world.remove_collider(gone);
        else world.set_collider_enabled(gone, false);
        // No exit now, and nothing while it is off, even walking out and back in.
        EXPECT_TRUE(run(world, 5).empty());
        world.set_pose(w.body, {5.0f, 1.0f, 0.0f}, {1, 0, 0, 0});
        EXPECT_TRUE(run(world, 5).empty());
        world.set_pose(w.body, {0.0f, 1.0f, 0.0f}, {1, 0, 0, 0});
        EXPECT_TRUE(run(world, 5).empty());
        // A removed collider has no handle left to switch on again, so this case ends here.
        if (action == Action::RemoveZone) {
            EXPECT_FALSE(world.has_collider(zone));
            continue;
        }
        // On again while still overlapping: a fresh enter.
        world.set_collider_enabled(gone, true);
        // Five steps with exactly one event show that the enter is reported once and not repeated
        // while the overlap lasts.
        const auto events = run(world, 5);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
        EXPECT_EQ(events[0].a, zone);
        EXPECT_EQ(events[0].b, w.capsule);
    }
}

// Clearing the trigger flag has to drop the remembered pair just as disabling does. If it were
// kept, the zone would stay silent about the walker when it becomes a trigger again.
TEST(PhysicsWorldTriggers, SwitchingAZoneToSolidAndBackForgetsThePair) {
    PhysicsWorld world(glm::vec3(0.0f));
    const ColliderId zone = add_trigger_box(world, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const Walker w = add_walker(world, {0.0f, 1.0f, 0.0f});
    ASSERT_EQ(count(run(world, 2), PhysicsEventType::TriggerEnter), 1);
    // A solid zone makes no trigger exit for the walker inside it (a kinematic body does
    // not collide with static geometry either) ...
    world.set_collider_trigger(zone, false);
    EXPECT_FALSE(world.collider_is_trigger(zone));
    EXPECT_TRUE(run(world, 5).empty());
    // ... and as a trigger again it reports the walker still inside, once.
    world.set_collider_trigger(zone, true);
    const auto events = run(world, 5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(events[0].a, zone);
    EXPECT_EQ(events[0].b, w.capsule);
}

TEST(PhysicsWorldTriggers, OverlappingZonesEachReportTheBus) {
    PhysicsWorld world;
    add_ground(world);
    // The outer zone covers z 20 to 40 and the inner one 27 to 33. With its nose 6 m ahead of the
    // origin, the bus enters them at z = 14 and 21 and leaves the inner at 39 and the outer at 46.
    const ColliderId outer = add_trigger_box(world, {0.0f, 1.5f, 30.0f}, {10.0f, 3.0f, 20.0f});
    const ColliderId inner = add_trigger_box(world, {0.0f, 1.5f, 30.0f}, {6.0f, 3.0f, 6.0f});
    const Bus bus = add_bus(world, {0.0f, 1.6f, 0.0f});
    for (int rear : {2, 3}) world.set_motor_torque(bus.vehicle, rear, 6000.0f);
    const auto events = run(world, 12 * kStepsPerSecond);
    // Past 50 m the tail has cleared both zones, so both exits are due. At about 2 m/s^2 the 12 s
    // give at most some 144 m, short of the road's end at 200 m.
    ASSERT_GT(world.position(bus.body).z, 50.0f);
    EXPECT_EQ(count(events, PhysicsEventType::TriggerEnter), 2);
    EXPECT_EQ(count(events, PhysicsEventType::TriggerExit), 2);
    std::vector<ColliderId> entered;
    for (const PhysicsEvent& e : events)
        if (e.type == PhysicsEventType::TriggerEnter) {
            EXPECT_EQ(e.b, bus.chassis);
            entered.push_back(e.a);
        }
    EXPECT_EQ(entered, (std::vector<ColliderId>{outer, inner}));
}

TEST(PhysicsWorldTriggers, NothingCanMoveNothingIsReported) {
    PhysicsWorld world;
    add_ground(world);
    // A zone in the road, a static body with a box in the zone, a standalone box in it.
    add_trigger_box(world, {0.0f, 0.5f, 0.0f}, {4.0f, 2.0f, 4.0f});
    BodyDesc still;
    // A mass of zero makes the body static, so having a body is not enough to be reported: it must
    // be able to move.
    still.mass = 0.0f;
    const BodyId post = world.add_body(still);
    ColliderDesc cd;
    cd.body = post;
    world.add_collider(cd);
    world.add_static_box({1.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    // A trigger carried by a walker without a body is static too: only bodies meet it.
    ColliderDesc carried;
    carried.shape = ColliderShape::Sphere;
    carried.is_trigger = true;
    const ColliderId sensor = world.add_collider(carried);
    std::vector<PhysicsEvent> events;
    for (int i = 0; i < 50; ++i) {
        // The sensor sweeps from x = -2 to 2.9 through the zone, the post's box and the standalone
        // box. Its pose can be set directly because it belongs to no body.
        world.set_collider_pose(sensor, {-2.0f + 0.1f * float(i), 0.5f, 0.0f}, {1, 0, 0, 0});
        const auto& step = world.step(kDt);
        events.insert(events.end(), step.begin(), step.end());
    }
    EXPECT_TRUE(events.empty());

    // It does meet a body, even one that has gone to sleep.
    BodyDesc crate;
    crate.mass = 50.0f;
    crate.position = {10.0f, 0.5f, 0.0f};
    ColliderDesc box;
    box.body = world.add_body(crate);
    const ColliderId crate_box = world.add_collider(box);
    // The events of these four seconds are dropped, since the crate landing on the road may report
    // a contact. The sensor waits at x = 2.9, 7 m away, so it cannot have met the crate yet.
    run(world, 4 * kStepsPerSecond);
    ASSERT_TRUE(world.is_sleeping(box.body));
    world.set_collider_pose(sensor, {10.0f, 0.5f, 0.0f}, {1, 0, 0, 0});
    // Nothing wakes the crate by force here: the moved sensor alone has to bring about the enter.
    events = run(world, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(events[0].a, sensor);
    EXPECT_EQ(events[0].b, crate_box);
}

TEST(PhysicsWorldTriggers, TriggerRidingOnABodyMeetsZonesAndNamesTheRightPart) {
    PhysicsWorld world(glm::vec3(0.0f));
    // The zone covers x -1 to 1 and z 9 to 11. The left part spans x -3.5 to -2.5 and passes
    // beside it, so an event naming that part would mean the wrong child of the body was picked.
    const ColliderId zone = add_trigger_box(world, {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
    BodyDesc bd;
    bd.kinematic = true;
    const BodyId cart = world.add_body(bd);
    // Two solid parts side by side and a sensor ahead; only the sensor and the right
    // part pass through the zone.
    ColliderDesc part;
    part.body = cart;
    part.position = {-3.0f, 0.0f, 0.0f};
    world.add_collider(part);
    part.position = {0.0f, 0.0f, 0.0f};
    const ColliderId right = world.add_collider(part);
    ColliderDesc sensor = part;
    sensor.is_trigger = true;
    sensor.position = {0.0f, 0.0f, 2.0f};
    const ColliderId nose = world.add_collider(sensor);

    std::vector<PhysicsEvent> events;
    for (int i = 0; i < 200; ++i) {
        world.set_pose(cart, {0.0f, 0.0f, 0.1f * float(i)}, {1, 0, 0, 0});
        const auto& step = world.step(kDt);
        events.insert(events.end(), step.begin(), step.end());
    }
    std::vector<std::pair<ColliderId, ColliderId>> entered;
    for (const PhysicsEvent& e : events)
        if (e.type == PhysicsEventType::TriggerEnter) entered.push_back({e.a, e.b});
    // Between two triggers neither is the natural first side, so the smaller id comes first.
    // Between a trigger and a solid part the trigger comes first. The sensor leads by 2 m and
    // reaches the zone at cart z = 6.5, the right part only at 8.5, which fixes the order of the
    // pairs.
    const auto first = std::min(zone, nose), second = std::max(zone, nose);
    EXPECT_EQ(entered, (std::vector<std::pair<ColliderId, ColliderId>>{{first, second}, {zone, right}}));
    EXPECT_EQ(count(events, PhysicsEventType::TriggerExit), 2);
}

TEST(PhysicsWorldCollisions, EnterNamesBothSidesWithPointAndNormal) {
    PhysicsWorld world(glm::vec3(0.0f));
    const ColliderId wall = world.add_static_box({5.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f}, {1, 0, 0, 0}, 3);
    BodyDesc bd;
    bd.mass = 100.0f;
    // The crate's front face starts at 0.5 and the wall's near face is at 4.5, so at 4 m/s they
    // meet after 1 s, halfway through the run.
    bd.linear_velocity = {4.0f, 0.0f, 0.0f};
    ColliderDesc cd;
    cd.body = world.add_body(bd);
    cd.user_id = 4;
    const ColliderId crate = world.add_collider(cd);
    const auto events = run(world, 2 * kStepsPerSecond);
    ASSERT_EQ(count(events, PhysicsEventType::CollisionEnter), 1);
    const PhysicsEvent& e = events.front();
    EXPECT_EQ(e.a, wall);  // the smaller id
    EXPECT_EQ(e.b, crate);
    EXPECT_EQ(e.user_a, 3u);
    EXPECT_EQ(e.user_b, 4u);
    EXPECT_NEAR(e.point.x, 4.5f, 0.05f);
    EXPECT_NEAR(e.normal.x, 1.0f, 1e-3f);  // from the crate towards the wall
}

TEST(PhysicsWorldCollisions, BodyAtRestFallsAsleepWithoutRepeatingEvents) {
    PhysicsWorld world;
    const ColliderId ground = add_ground(world);
    // The zone reaches from the road to y = 2, so the falling crate enters it once its centre
    // drops below 2.5, before it touches the road. That fixes the order of the two events below.
    const ColliderId zone = add_trigger_box(world, {0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
    BodyDesc bd;
    bd.mass = 20.0f;
    bd.position = {0.0f, 3.0f, 0.0f};
    ColliderDesc cd;
    cd.body = world.add_body(bd);
    const ColliderId crate = world.add_collider(cd);

    auto events = run(world, 2 * kStepsPerSecond);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PhysicsEventType::TriggerEnter);
    EXPECT_EQ(events[0].a, zone);
    EXPECT_EQ(events[1].type, PhysicsEventType::CollisionEnter);
    EXPECT_EQ(events[1].a, ground);
    EXPECT_EQ(events[1].b, crate);
    // Going to sleep must not look like leaving: ten more seconds may bring neither an exit nor a
    // second enter, though the crate stays in the zone and on the road.
    events = run(world, 10 * kStepsPerSecond);
    EXPECT_TRUE(world.is_sleeping(cd.body));
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(world.position(cd.body).y, 0.5f, 0.02f);
}

TEST(PhysicsWorldShapes, EachShapeRestsOnTheRoadAtItsSize) {
    struct Case {
        const char* name;
        ColliderDesc desc;
        float rest_y;
    };
    ColliderDesc box;
    ColliderDesc sphere;
    sphere.shape = ColliderShape::Sphere;
    sphere.radius = 0.4f;
    ColliderDesc capsule;  // lying along Z, height end to end
    capsule.shape = ColliderShape::Capsule;
    capsule.direction = 2;
    capsule.radius = 0.3f;
    capsule.height = 2.0f;
    ColliderDesc hull;  // a unit cube as triangles; its hull keeps Bullet's 4 cm margin
    hull.shape = ColliderShape::Mesh;
    // The bits of i choose the sign on each axis, so i = 5 gives (0.5, -0.5, 0.5) and the eight
    // values give all corners.
    for (int i = 0; i < 8; ++i)
        hull.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // The triangles cover the two faces at z = -0.5 and z = 0.5, which between them use all eight
    // corners, enough to span the hull.
    hull.indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};
    for (const Case& c : {Case{"box", box, 0.5f}, Case{"sphere", sphere, 0.4f}, Case{"capsule", capsule, 0.3f},
                          Case{"hull", hull, 0.54f}}) {
        PhysicsWorld world;
        // The road as a static triangle mesh this time.
        ColliderDesc road;
        road.shape = ColliderShape::Mesh;
        road.vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
        // This corner order makes both triangle normals point up, towards the falling bodies.
        road.indices = {0, 2, 1, 0, 3, 2};
        world.add_collider(road);
        BodyDesc bd;
        bd.mass = 10.0f;
        bd.position = {0.0f, 2.0f, 0.0f};
        ColliderDesc desc = c.desc;
        desc.body = world.add_body(bd);
        world.add_collider(desc);
        run(world, 3 * kStepsPerSecond);
        // The tolerance of 3 cm is smaller than the hull's 4 cm margin, so a hull resting at 0.5
        // would fail against 0.54.
        EXPECT_NEAR(world.position(desc.body).y, c.rest_y, 0.03f) << c.name;
    }
}

TEST(PhysicsWorldApi, StaleHandlesAndBadInputAreRefused) {
    PhysicsWorld world;
    const Walker w = add_walker(world, {0.0f, 1.0f, 0.0f});
    world.remove_body(w.body);
    EXPECT_FALSE(world.has_body(w.body));
    EXPECT_FALSE(world.has_collider(w.capsule));  // went with its body
    EXPECT_THROW(world.position(w.body), std::invalid_argument);
    world.remove_body(w.body);  // twice is fine
    const Walker again = add_walker(world, {0.0f, 1.0f, 0.0f});
    EXPECT_NE(again.body, w.body);  // same slot, new generation
    // The old capsule handle must stay refused after a new walker is added, or a stale handle
    // could switch off someone else's collider.
    EXPECT_THROW(world.set_collider_enabled(w.capsule, false), std::invalid_argument);
    // A collider on a body follows that body, so setting its pose directly is refused even with a
    // valid handle.
    EXPECT_THROW(world.set_collider_pose(again.capsule, {}, {1, 0, 0, 0}), std::invalid_argument);

    BodyDesc negative;
    negative.mass = -1.0f;
    EXPECT_THROW(world.add_body(negative), std::invalid_argument);
    EXPECT_THROW(world.set_drag(again.body, -0.5f), std::invalid_argument);
    // One zero side is enough to refuse a box. The next two fail on range: axes run from 0 to 2,
    // and index 3 points past the three vertices.
    ColliderDesc flat;
    flat.size = {1.0f, 0.0f, 1.0f};
    ColliderDesc axis;
    axis.shape = ColliderShape::Capsule;
    axis.direction = 3;
    ColliderDesc torn;
    torn.shape = ColliderShape::Mesh;
    torn.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    torn.indices = {0, 1, 3};
    for (const ColliderDesc& bad : {flat, axis, torn}) EXPECT_THROW(world.add_collider(bad), std::invalid_argument);

    VehicleDesc none;
    EXPECT_THROW(world.add_vehicle(again.body, none), std::invalid_argument);  // kinematic, and no wheels
    PhysicsWorld road;
    const Bus bus = rolling_bus(road, 0.0f);
    // The wheels are 0 to 3, so 4 is the first bad index. It throws out_of_range, while a bad
    // handle throws invalid_argument.
    EXPECT_THROW(road.set_motor_torque(bus.vehicle, 4, 100.0f), std::out_of_range);
    road.remove_body(bus.body);
    EXPECT_FALSE(road.has_vehicle(bus.vehicle));
    // A step of zero length is accepted, even just after a removal, and reports nothing.
    EXPECT_TRUE(road.step(0.0f).empty());
}

}  // namespace
}  // namespace velmora
