// The scene's bodies, colliders and wheels in the physics world: the brake, the bus on
// its wheels under CarControll and the vehicle controller, trigger and collision events,
// and the chase camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/components/AudioSource.h"
#include "engine/components/BoxCollider.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/components/Collision.h"
#include "engine/core/Euler.h"
#include "engine/content/FieldTraits.h"
#include "engine/systems/PhysicsSystem.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/Script.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/WaypointMover.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/WheelCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestGame.h"
#include "engine/services/Input.h"
#include "engine/systems/VehicleControls.h"

using namespace velmora;
using velmora::test::TestGame;

namespace {

std::vector<std::string> g_events;

// Writes down every trigger and collision event its object hears.
class Listener : public Script {
public:
    static const char* kind_name() { return "Listener"; }
    static void describe(ClassBuilder<Listener>&) {}
    void trigger_enter(Collider& other) override { g_events.push_back(object().name() + " enter " + other.object().name()); }
    void trigger_exit(Collider& other) override { g_events.push_back(object().name() + " exit " + other.object().name()); }
    void collision_enter(Collision& c) override { g_events.push_back(object().name() + " hit " + c.object->name()); }
};

std::string town_scene(const std::string& objects) {
    return R"({"format": "velmora-scene/1", "name": "Town", "objects": [
      {"name": "Road", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "size": [40, 0.5, 600]}]},)" +
           objects + "]}";
}

// A 12 t bus on four wheels; `extra` adds components to the bus object, `children`
// objects below it.
std::string bus(const std::string& extra = "", const std::string& children = "", const std::string& name = "Bus",
                float x = 0) {
    std::string wheels;
    const char* names[] = {"FL", "FR", "BL", "BR"};
    const float xz[4][2] = {{1.1f, 4}, {-1.1f, 4}, {1.1f, -4}, {-1.1f, -4}};
    for (int k = 0; k < 4; ++k)
        wheels += std::string(k ? "," : "") + R"({"name": ")" + names[k] + R"(", "position": [)" + std::to_string(xz[k][0]) +
                  ", -0.9, " + std::to_string(xz[k][1]) +
                  R"(], "components": [{"type": "WheelCollider", "radius": 0.5, "suspension": 0.3}]})";
    return R"({"name": ")" + name + R"(", "tag": "Player", "position": [)" + std::to_string(x) + R"(, 1.6, -250], "components": [
        {"type": "Rigidbody", "mass": 12000, "drag": 0.01}, {"type": "BoxCollider", "size": [2.5, 2.5, 12]})" +
           extra + R"(], "children": [)" + wheels + children + "]}";
}

class Physics : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g.engine().registry().add_script<Listener>();
    }
    PhysicsSystem& physics() { return *g.engine().system<PhysicsSystem>(); }
    float speed(const std::string& path) { return g.comp<Rigidbody>(path).velocity.z; }
    TestGame g;
};

TEST_F(Physics, EveryEngineHasThePhysicsSystemAndMirrorsTheScene) {
    g.load_text(town_scene(bus()));
    auto& rb = g.comp<Rigidbody>("Bus");
    ASSERT_TRUE(physics().body_of(rb).valid());
    EXPECT_TRUE(physics().collider_of(g.comp<BoxCollider>("Road")).valid());
    ASSERT_TRUE(physics().vehicle_of(rb).valid());
    EXPECT_EQ(physics().world().wheel_count(physics().vehicle_of(rb)), 4);
    // The bus settles on its springs, on the road, and stays upright; physics moves are not traced.
    g.run_until(2);
    EXPECT_NEAR(g.obj("Bus").position().y, 1.6f, 0.3f);
    EXPECT_NEAR(g.obj("Bus").position().z, -250.0f, 0.05f);
    EXPECT_TRUE(g.comp<WheelCollider>("Bus/FL").grounded);
    EXPECT_EQ(g.trace().events_with_prefix("place ").size(), 0u);
}

// Drag is the brake: the holding values stop a rolling bus within seconds, the driving
// values let it roll on.
TEST(PhysicsDrag, DragStopsARollingBusOrLetsItRoll) {
    struct Case {
        float drag;
        bool stops;
    } cases[] = {{5, true}, {6, true}, {10, true}, {0.01f, false}, {0.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        TestGame t;
        t.load_text(town_scene(bus()));
        t.run_until(1);
        auto& rb = t.comp<Rigidbody>("Bus");
        rb.velocity = {0, 0, 15};
        rb.set_drag(c.drag);
        t.run_until(4);
        if (c.stops) EXPECT_LT(glm::length(rb.velocity), 0.3f);
        else EXPECT_GT(rb.velocity.z, 10.0f);
    }
}

const std::string kCarControll =
    R"(, {"type": "CarControll", "MotorForce": 4000, "SteerForce": 30, "BreakForce": 3000,
         "FL_Wheel": "Bus/FL", "FR_Wheel": "Bus/FR", "BL_Wheel": "Bus/BL", "BR_Wheel": "Bus/BR"})";

TEST_F(Physics, CarControllDrivesTheRearWheelsBrakesAtZeroThrottleAndSteersTheFront) {
    g.load_text(town_scene(bus(kCarControll)));
    auto wheel = [&](const char* n) -> WheelCollider& { return g.comp<WheelCollider>(std::string("Bus/") + n); };
    g.run_until(1);
    // No input: the rear wheels hold the brake, the front ones stand straight, the bus stands.
    EXPECT_EQ(wheel("BL").brake_torque, 3000);
    EXPECT_EQ(wheel("BR").brake_torque, 3000);
    EXPECT_EQ(wheel("FL").brake_torque, 0);
    EXPECT_EQ(wheel("FL").steer_angle, 0);
    EXPECT_NEAR(speed("Bus"), 0.0f, 0.05f);

    // The smallest throttle there is lets go of the brake completely.
    g.engine().input().set_axis("Vertical", std::numeric_limits<float>::denorm_min());
    g.run_for(0.1);
    EXPECT_EQ(wheel("BL").brake_torque, 0);
    EXPECT_EQ(wheel("BR").brake_torque, 0);

    // Full throttle: motor torque on the rear wheels only, and the bus picks up speed.
    g.script("1.2 axis Vertical 1\n5 axis Vertical 0\n");
    g.run_until(4.9);
    EXPECT_EQ(wheel("BR").motor_torque, 4000);
    EXPECT_EQ(wheel("FR").motor_torque, 0);
    const float fast = speed("Bus");
    EXPECT_GT(fast, 3.0f);
    EXPECT_NEAR(g.obj("Bus").position().x, 0.0f, 0.1f);  // straight ahead
    // Throttle released: the rear brakes bring it down.
    g.run_until(8);
    EXPECT_LT(speed("Bus"), fast * 0.5f);

    // Full left: both front wheels at -SteerForce, and the bus turns to its left (+X).
    g.script("8 axis Vertical 1\n8 axis Horizontal -1\n");
    g.run_until(12);
    EXPECT_EQ(wheel("FL").steer_angle, -30);
    EXPECT_EQ(wheel("FR").steer_angle, -30);
    EXPECT_EQ(wheel("BL").steer_angle, 0);
    const float yaw = quat_to_euler(g.obj("Bus").rotation()).y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 180.0f);
}

TEST_F(Physics, TriggersGiveOneEnterAndOneExitPerOverlapToBothSides) {
    // A walker on a kinematic body walks through two overlapping zones and a third one
    // that is switched off; a static box inside a zone makes nothing.
    g.load_text(town_scene(R"(
      {"name": "Zones", "children": [
        {"name": "stopA", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 2, 4]}, {"type": "Listener"}]},
        {"name": "stopB", "position": [0, 1, 11], "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 2, 4]}, {"type": "Listener"}]},
        {"name": "shut", "position": [0, 1, 20], "components": [{"type": "BoxCollider", "trigger": true, "enabled": false, "size": [4, 2, 4]}, {"type": "Listener"}]},
        {"name": "crate", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Listener"}]}]},
      {"name": "Ways", "children": [{"name": "w", "position": [0, 1, 30]}]},
      {"name": "Walker", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "kinematic": true},
         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Listener"},
         {"type": "WaypointMover", "speed": 5, "path": ["Ways/w"]}]})"));
    g.run_until(7);
    EXPECT_EQ(g_events, (std::vector<std::string>{"stopA enter Walker", "Walker enter stopA", "stopB enter Walker",
                                                  "Walker enter stopB", "stopA exit Walker", "Walker exit stopA",
                                                  "stopB exit Walker", "Walker exit stopB"}));
}

TEST_F(Physics, ADisabledColliderStopsItsEventsAndMakesNoExit) {
    g.load_text(town_scene(R"(
      {"name": "zone", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 2, 4]}, {"type": "Listener"}]},
      {"name": "Ways", "children": [{"name": "w", "position": [0, 1, 30]}]},
      {"name": "Walker", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "kinematic": true},
         {"type": "SphereCollider", "radius": 0.3}, {"type": "Listener"},
         {"type": "WaypointMover", "speed": 5, "path": ["Ways/w"]}]})"));
    g.run_until(2.2);  // inside since about 1.5 s
    EXPECT_EQ(g_events, (std::vector<std::string>{"zone enter Walker", "Walker enter zone"}));
    g.comp<BoxCollider>("zone").disable();  // the zone's first step switches it off, as task zones do
    g.run_until(7);
    EXPECT_EQ(g_events.size(), 2u);
    // Back on while the walker is far away: still nothing.
    g.comp<BoxCollider>("zone").enable();
    g.run_until(8);
    EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(Physics, TriggerPairsNeedABodyThatMovesOnOneSide) {
    g.load_text(town_scene(R"(
      {"name": "zone", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "trigger": true, "size": [4, 2, 4]}, {"type": "Listener"}]},
      {"name": "sign", "position": [0, 1, 0], "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Listener"}]},
      {"name": "post", "position": [0, 1, 0], "components": [{"type": "Rigidbody", "mass": 0}, {"type": "BoxCollider"}, {"type": "Listener"}]})"));
    g.run_until(1);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(Physics, CollisionsReportTheObjectHitToBothSides) {
    g.load_text(town_scene(R"(
      {"name": "crate", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "mass": 50}, {"type": "BoxCollider"}, {"type": "Listener"}]},
      {"name": "fail", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Listener"}]})"));
    g.run_until(3);
    std::sort(g_events.begin(), g_events.end());
    EXPECT_EQ(g_events, (std::vector<std::string>{"crate hit fail", "fail hit crate"}));
    // At rest it falls asleep, and the sleeping crate makes no more events.
    EXPECT_TRUE(physics().world().is_sleeping(physics().body_of(g.comp<Rigidbody>("crate"))));
}

TEST_F(Physics, CollidersOnChildObjectsRideOnTheBodyAndTheBusHitsWhatIsInItsWay) {
    // The listener sits on the bus: it hears the events of the colliders of its children.
    g.load_text(town_scene(bus(kCarControll + R"(, {"type": "Listener"})",
                          R"(, {"name": "sensor", "position": [0, 0, 6], "components": [{"type": "SphereCollider", "trigger": true}]})") +
                      R"(,
      {"name": "fail", "position": [0, 1.5, -235], "components": [{"type": "BoxCollider", "size": [6, 3, 1]}]},
      {"name": "TunnelIn", "position": [0, 1.5, -240], "components": [{"type": "BoxCollider", "trigger": true, "size": [6, 3, 1]}]})"));
    g.script("1 axis Vertical 1\n");
    g.run_until(8);
    ASSERT_GE(g_events.size(), 3u);
    EXPECT_EQ(g_events[0], "Bus enter TunnelIn");  // the sensor, 6 m ahead, gets there first
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "Bus hit fail"), g_events.end());
    EXPECT_LT(g.obj("Bus").position().z, -235.0f);  // stopped at the wall
}

TEST_F(Physics, GameCodeMovesTeleportTheBodyAndRemovingTheBodyLeavesItsCollidersStatic) {
    g.load_text(town_scene(bus()));
    g.run_until(1);
    g.obj("Bus").place({20, 1.6f, 100}, euler_to_quat({0, 90, 0}));
    g.run_for(0.5);
    EXPECT_NEAR(g.obj("Bus").position().x, 20.0f, 0.2f);
    EXPECT_NEAR(g.obj("Bus").position().z, 100.0f, 0.2f);
    EXPECT_NEAR(quat_to_euler(g.obj("Bus").rotation()).y, 90.0f, 0.5f);
    EXPECT_EQ(g.count("place Bus 20.000 1.600 100.000 0.000 90.000 0.000"), 1);

    auto& rb = g.comp<Rigidbody>("Bus");
    rb.disable();
    g.run_for(0.1);
    EXPECT_FALSE(physics().body_of(rb).valid());
    EXPECT_TRUE(physics().collider_of(g.comp<BoxCollider>("Bus")).valid());
    const glm::vec3 p = g.obj("Bus").position();
    g.run_for(1);
    EXPECT_EQ(g.obj("Bus").position(), p);  // nothing moves it now
    rb.enable();
    g.run_for(0.1);
    EXPECT_TRUE(physics().vehicle_of(rb).valid());
}

const std::string kController =
    R"(, {"type": "VehicleController", "maxSpeed": 30, "maxSteer": 30, "camera": "drivecam"})";
const std::string kChaseCam =
    R"(, {"name": "drivecam", "components": [{"type": "ChaseCamera", "target": "Bus", "distance": 12, "height": 3}],
         "children": [{"name": "rig", "children": [{"name": "cam", "components": [{"type": "Camera"}]}]}]})";

TEST_F(Physics, TheVehicleControllerDrivesTheActiveBusFromTheAxesAndTheOnScreenPedals) {
    g.load_text(town_scene(bus(kController) + kChaseCam));
    auto& vc = g.comp<VehicleController>("Bus");
    auto& controls = g.engine().vehicles();
    ASSERT_EQ(controls.active(), &vc);
    g.run_until(1);
    // The driven bus never sleeps.
    EXPECT_FALSE(physics().world().is_sleeping(physics().body_of(g.comp<Rigidbody>("Bus"))));
    g.script("1 axis Vertical 1\n6 axis Vertical 0\n");
    g.run_until(6);
    EXPECT_GT(vc.speed_kmh, 15.0f);
    EXPECT_LE(vc.speed_kmh, 31.0f);  // held at its top speed
    EXPECT_EQ(g.comp<WheelCollider>("Bus/FL").motor_torque, 0);
    g.run_until(12);
    // The on-screen brake pedal reverses it once it has stopped.
    controls.set_pedal(VehicleControls::Pedal::Brake, true);
    g.run_until(16);
    EXPECT_LT(vc.speed_kmh, -2.0f);
    controls.set_pedal(VehicleControls::Pedal::Brake, false);
}

TEST_F(Physics, ABusWhoseDrivingControlsAreHiddenTakesNoInput) {
    g.load_text(town_scene(bus(R"(, {"type": "VehicleController", "maxSpeed": 30, "camera": "drivecam", "controls": "hud"})") +
                      kChaseCam + R"(, {"name": "hud", "active": false})"));
    auto& vc = g.comp<VehicleController>("Bus");
    g.engine().vehicles().set_pedal(VehicleControls::Pedal::Accelerate, true);
    g.script("1 axis Vertical 1\n");
    g.run_until(4);
    EXPECT_NEAR(vc.speed_kmh, 0.0f, 0.5f) << "held throttle does nothing while the controls are hidden";
    EXPECT_EQ(g.comp<WheelCollider>("Bus/BL").motor_torque, 0);
    EXPECT_GT(g.comp<WheelCollider>("Bus/BL").brake_torque, 0) << "it holds its idle brake";
    g.obj("hud").on();
    g.run_until(8);
    EXPECT_GT(vc.speed_kmh, 10.0f) << "once they show, the same input drives it";
    g.obj("hud").off();
    g.engine().vehicles().set_pedal(VehicleControls::Pedal::Accelerate, false);
}

TEST_F(Physics, TheBusHissesAsItsBrakesBringItToRestAndTicksWhileAnIndicatorBlinks) {
    std::string text = town_scene(
        bus(R"(, {"type": "VehicleController", "maxSpeed": 30, "camera": "drivecam", "controls": "hud",
                  "brakeSound": "Bus/hiss", "indicatorSound": "Bus/tick"})",
            R"(, {"name": "hiss", "components": [{"type": "AudioSource", "clip": "hiss", "playOnAwake": false}]},
                 {"name": "tick", "components": [{"type": "AudioSource", "clip": "tick", "playOnAwake": false, "loop": true}]})") +
        kChaseCam + R"(, {"name": "hud", "active": false})");
    text.replace(text.size() - 2, 2, R"(], "assets": {"clips": {"hiss": {"tone": 4000}, "tick": {"tone": 2000}}}})");
    g.load_text(text);
    auto& vc = g.comp<VehicleController>("Bus");
    auto& controls = g.engine().vehicles();
    auto& tick = g.comp<AudioSource>("Bus/tick");
    controls.toggle_indicator(VehicleControls::Indicator::Left);
    g.run_until(1);
    EXPECT_FALSE(tick.playing()) << "no tick while the driver has no controls";
    g.obj("hud").on();
    g.run_until(1.5);
    EXPECT_TRUE(tick.playing()) << "the indicator ticks while it blinks";
    controls.toggle_indicator(VehicleControls::Indicator::Left);
    g.run_until(1.7);
    EXPECT_FALSE(tick.playing()) << "and stops when it is switched off";
    g.script("2 axis Vertical 1\n");
    g.run_until(7);
    ASSERT_GT(vc.speed_kmh, 15.0f);
    EXPECT_EQ(g.count("play Bus/hiss hiss"), 0) << "no hiss while it drives";
    // Braking to rest: one hiss of the air brakes, when it stops.
    g.script("7 axis Vertical -1\n");
    double stopped = -1;
    for (double t = 7.05; t < 20 && stopped < 0; t += 0.05) {
        g.run_until(t);
        if (std::fabs(vc.speed_kmh) < 0.5f) stopped = t;
    }
    g.script(std::to_string(g.now()) + " axis Vertical 0\n");
    g.run_for(2);
    ASSERT_GT(stopped, 0) << "the bus came to rest";
    EXPECT_EQ(g.count("play Bus/hiss hiss"), 1);
    EXPECT_NEAR(g.when("play Bus/hiss hiss"), stopped, 0.2);
}

// The lamps: the brake lights glow while the pedal brakes, an indicator blinks while it is
// on and the driver has the controls; the other one stays dark. The cab's steering wheel
// turns with the front wheels.
TEST_F(Physics, TheBrakeLightsGlowWhileBrakingTheIndicatorBlinksAndTheSteeringWheelTurns) {
    g.load_text(town_scene(
        bus(R"(, {"type": "VehicleController", "maxSpeed": 30, "camera": "drivecam", "controls": "hud",
                  "brakeLights": "Bus/brake", "leftIndicator": "Bus/left", "rightIndicator": "Bus/right",
                  "steeringWheel": "Bus/cab"})",
            R"(, {"name": "brake", "children": [{"name": "lens", "components": [{"type": "MeshRenderer"}]}]},
                 {"name": "left", "components": [{"type": "MeshRenderer"}]},
                 {"name": "right", "components": [{"type": "MeshRenderer"}]}, {"name": "cab"})") +
        kChaseCam + R"(, {"name": "hud", "active": false})"));
    auto lit = [&](const char* path) { return g.comp<MeshRenderer>(std::string("Bus/") + path).shown; };
    auto& controls = g.engine().vehicles();
    controls.toggle_indicator(VehicleControls::Indicator::Left);
    g.run_until(1);
    EXPECT_FALSE(lit("left")) << "no blinking while the driver has no controls";
    g.obj("hud").on();
    int on = 0, off = 0;
    for (double t = 1.0; t < 3.0; t += 0.05) {
        g.run_until(t);
        (lit("left") ? on : off) += 1;
        EXPECT_FALSE(lit("right"));
    }
    EXPECT_GT(on, 10) << "the left indicator blinks";
    EXPECT_GT(off, 10);
    controls.toggle_indicator(VehicleControls::Indicator::Left);
    g.script("3 axis Vertical 1\n");
    g.run_until(8);
    EXPECT_FALSE(lit("left")) << "off once switched off";
    EXPECT_FALSE(lit("brake/lens")) << "dark while driving";
    g.script("8 axis Vertical -1\n");
    g.run_until(8.3);
    EXPECT_TRUE(lit("brake/lens")) << "lit while braking";
    g.script("8.3 axis Vertical 0\n");
    g.run_until(8.5);
    EXPECT_FALSE(lit("brake/lens")) << "dark with the pedal up";
    g.script("8.5 axis Horizontal 1\n");
    g.run_until(9.5);
    const float front = g.comp<WheelCollider>("Bus/FL").steer_angle;
    ASSERT_GT(front, 5.0f);
    const glm::quat turned = glm::angleAxis(glm::radians(-front * VehicleController::kSteeringRatio), glm::vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(g.obj("Bus/cab").local_rotation(), turned)), 0.9999f);
}

TEST_F(Physics, OnlyTheDrivenBusStaysAwakeAParkedOneSleeps) {
    // Both buses carry a controller; the one enabled last is driven.
    g.load_text(town_scene(bus(kController) + "," + bus(kController, "", "Spare", 10) + kChaseCam));
    auto& spare = g.comp<VehicleController>("Spare");
    auto& world = physics().world();
    auto asleep = [&](const char* path) { return world.is_sleeping(physics().body_of(g.comp<Rigidbody>(path))); };
    ASSERT_EQ(g.engine().vehicles().active(), &spare);
    g.run_until(4);
    EXPECT_FALSE(asleep("Spare"));
    EXPECT_TRUE(asleep("Bus"));
    // Handing the controls to the other bus wakes it and lets the spare settle and sleep.
    spare.disable();
    spare.enable();
    g.comp<VehicleController>("Bus").disable();
    g.comp<VehicleController>("Bus").enable();
    g.run_for(0.1);
    EXPECT_FALSE(asleep("Bus"));
    g.run_for(4);
    EXPECT_FALSE(asleep("Bus"));
    EXPECT_TRUE(asleep("Spare"));
}

TEST_F(Physics, ControlSchemesShowTheirOwnSteeringWidgets) {
    g.load_text(town_scene(bus(kController) + kChaseCam));
    auto& controls = g.engine().vehicles();
    EXPECT_TRUE(controls.shows_wheel());  // the steering wheel is the default
    controls.set_button(VehicleControls::TouchButton::Left, true);
    EXPECT_FALSE(controls.button(VehicleControls::TouchButton::Left));
    controls.set_wheel(-0.5f);
    g.run_for(0.1);
    EXPECT_FLOAT_EQ(g.comp<WheelCollider>("Bus/FL").steer_angle, -15.0f);
    controls.select_scheme(0);
    EXPECT_EQ(g.count("scheme 0"), 1);
    EXPECT_EQ(controls.wheel(), 0.0f);  // the hidden wheel lets go
    controls.set_button(VehicleControls::TouchButton::Right, true);
    g.run_for(0.1);
    // A button turns the wheel as a hand would: full lock after half a second.
    EXPECT_GT(g.comp<WheelCollider>("Bus/FR").steer_angle, 0.0f);
    EXPECT_LT(g.comp<WheelCollider>("Bus/FR").steer_angle, 15.0f);
    g.run_for(0.5);
    EXPECT_FLOAT_EQ(g.comp<WheelCollider>("Bus/FR").steer_angle, 30.0f);
    EXPECT_FLOAT_EQ(g.comp<WheelCollider>("Bus/BR").steer_angle, 0.0f);
    // The keyboard's axis adds to the buttons, within [-1, 1].
    g.engine().input().set_axis("Horizontal", -1);
    g.run_for(0.1);
    EXPECT_FLOAT_EQ(g.comp<WheelCollider>("Bus/FR").steer_angle, 0.0f);
}

TEST_F(Physics, TheChaseCameraFollowsTheBusSmoothlyAtItsDistanceAndHeight) {
    g.load_text(town_scene(bus(kController) + kChaseCam));
    g.run_until(0.5);
    auto behind = [&] { return g.obj("Bus").position() - g.obj("Bus").forward() * 12.0f + glm::vec3(0, 3, 0); };
    EXPECT_LT(glm::length(g.obj("drivecam").position() - behind()), 0.05f);  // in place from the first frame
    g.engine().vehicles().set_chase_camera(11, 2);
    EXPECT_EQ(g.count("chasecam 11 2"), 1);
    g.obj("Bus").set_position({0, 1.6f, -150});
    g.run_for(1.0 / 60);
    const glm::vec3 wanted = g.obj("Bus").position() + glm::vec3(0, 2, -11);
    EXPECT_GT(glm::length(g.obj("drivecam").position() - wanted), 50.0f);  // it eases, it does not jump
    g.run_for(3);
    EXPECT_LT(glm::length(g.obj("drivecam").position() - wanted), 0.2f);
    // It looks at the bus.
    const glm::vec3 look = glm::normalize(g.obj("Bus").position() - g.obj("drivecam").position());
    EXPECT_GT(glm::dot(g.obj("drivecam").forward(), look), 0.999f);
    EXPECT_EQ(g.trace().events_with_prefix("place drivecam").size(), 0u);
}

TEST_F(Physics, AChaseCameraWhoseTargetIsSwitchedOffFollowsTheDrivenBus) {
    // The camera names the first bus; the level drives the other one with the first off.
    g.load_text(town_scene(bus(kController) + "," + bus(kController, "", "Spare", 10) + kChaseCam));
    g.obj("Bus").off();
    g.run_until(0.5);
    const Object& spare = g.obj("Spare");
    const glm::vec3 behind = spare.position() - spare.forward() * 12.0f + glm::vec3(0, 3, 0);
    EXPECT_LT(glm::length(g.obj("drivecam").position() - behind), 0.05f);
}

}  // namespace

// The bridge only looks at poses when something has moved since its last step; a zone
// that game code moves onto a resting bus, long after everything settled, still meets it.
TEST_F(Physics, AZoneMovedOntoARestingBusAfterAQuietSpellEntersOnce) {
    g.load_text(town_scene(bus(R"(, {"type": "Listener"})") +
                      R"(, {"name": "Zone", "position": [0, 1.5, 100], "components": [
                            {"type": "BoxCollider", "trigger": true, "size": [8, 4, 8]}]})"));
    g.comp<Rigidbody>("Bus").set_drag(10);
    g.run_until(8);
    EXPECT_TRUE(g_events.empty());
    g.obj("Zone").set_position(g.obj("Bus").position());
    g.run_until(9);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Bus enter Zone"}));
}
