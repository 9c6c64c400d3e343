// Walking passengers: the start (and the bus path of boarding passengers), the turn and
// step of every frame, advancing on markers with the latch, the end of a walk, and the
// zone's MovePassenger.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/components/Animator.h"
#include "engine/systems/WaypointMover.h"
#include "support/TestGame.h"
#include "game/tasks/Petrol.h"
#include "game/tasks/TasksTrigger.h"
#include "tests/game/tasks/TaskScenes.h"

using namespace velmora::game;

using namespace velmora;
using velmora::test::json;
using velmora::test::node;
using velmora::test::reset_statics;
using velmora::test::TestGame;

namespace {

json at_pos(json o, float x, float y, float z) {
    o["position"] = {x, y, z};
    return o;
}

json marker(const std::string& name, const std::string& tag = "Ways") {
    json m = node(name, true, {{{"type", "BoxCollider"}, {"trigger", true}, {"size", {1, 2, 1}}}});
    m["tag"] = tag;
    return m;
}

json walker(const std::string& name, json petrol, bool enabled = true) {
    petrol["type"] = "Petrol";
    petrol["enabled"] = enabled;
    return node(name, true,
                {{{"type", "Animator"}},
                 {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}},
                 {{"type", "WaypointMover"}, {"enabled", false}},
                 petrol});
}

// Level manager with both buses, each with its own boarding path; waypoints wp0..wp2
// and markers m0, m1 (tagged "Ways") and sign (not).
std::string walker_scene(const json& walkers, bool mode2bus_has_path = true) {
    json objects = json::array();
    objects.push_back(node("GameManager", true,
                           json::array({{{"type", "Gamemanager"}, {"bus", {"bus"}}, {"mode2bus", "mode2bus"}}})));
    objects.push_back(node("bus", true, json::array({{{"type", "Player"}, {"loadWayPoints", {"loadpoint0", "loadpoint1"}}}})));
    objects.push_back(mode2bus_has_path
                          ? node("mode2bus", true, json::array({{{"type", "Player"}, {"loadWayPoints", {"m2point"}}}}))
                          : node("mode2bus"));
    objects.push_back(at_pos(node("loadpoint0"), 0, 0, 5));
    objects.push_back(at_pos(node("loadpoint1"), 0, 0, 8));
    objects.push_back(at_pos(node("m2point"), 5, 0, 5));
    objects.push_back(at_pos(node("wp0"), 10, 5, 0));
    objects.push_back(at_pos(node("wp1"), 10, 0, 10));
    objects.push_back(at_pos(node("wp2"), 0, 0, 10));
    objects.push_back(marker("m0"));
    objects.push_back(marker("m1"));
    objects.push_back(marker("sign", "Untagged"));
    for (auto& w : walkers) objects.push_back(w);
    return json{{"format", "velmora-scene/1"}, {"name", "Gameplay"}, {"objects", objects}}.dump();
}

// The level manager here carries only the bus slots: its level start registers it and
// stops at the first level slot with one fault line.
void load_walkers(TestGame& g, const std::string& scene) {
    const int before = g.errors_with("fault Gamemanager levels: ");
    g.load_text(scene);
    EXPECT_EQ(g.errors_with("fault Gamemanager levels: "), before + 1) << "the level start's one fault line";
}

constexpr float kTol = 1e-5f;

void expect_vec(const glm::vec3& got, const glm::vec3& want) {
    EXPECT_NEAR(got.x, want.x, kTol);
    EXPECT_NEAR(got.y, want.y, kTol);
    EXPECT_NEAR(got.z, want.z, kTol);
}

TEST(Walker, TurnsPartWayOnTheGroundPlaneThenStepsAlongItsNewForward) {
    reset_statics(0);
    TestGame g;
    load_walkers(g, walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0"}}}),
                                              walker("fast", {{"PassengerWayPoints", {"wp0"}}, {"TurningSpeed", 30}}),
                                              walker("idle", json::object())})));
    EXPECT_TRUE(g.obj("walker").get<Animator>().get_bool("walk"));

    // One frame of 0.1 s. The waypoint lies to the right (+X) and above; the wanted facing
    // is a quarter turn about +Y, and the walker covers 0.1 x 6 of the way there.
    g.run_until(0.1, 0.1);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat turned = glm::normalize(glm::quat(1, 0, 0, 0) * 0.4f + quarter * 0.6f);
    Object& w = g.obj("walker");
    EXPECT_NEAR(std::abs(glm::dot(w.rotation(), turned)), 1.0f, kTol);
    expect_vec(w.position(), turned * glm::vec3(0, 0, 1) * 0.3f);

    // 0.1 x 30 is more than the whole way: the facing lands on the waypoint's bearing,
    // level with the ground, and the step is straight towards it.
    Object& f = g.obj("fast");
    EXPECT_NEAR(std::abs(glm::dot(f.rotation(), quarter)), 1.0f, kTol);
    expect_vec(f.position(), {0.3f, 0, 0});

    // The step is in scaled time: at half speed a real tenth of a second walks 0.05 x 3.
    g.engine().set_time_scale(0.5);
    g.run_until(0.15, 0.1);
    expect_vec(f.position(), {0.45f, 0, 0});
    g.engine().set_time_scale(1);

    // No waypoints: it stays where it is.
    g.run_until(1);
    expect_vec(g.obj("idle").position(), {0, 0, 0});
}

TEST(Walker, AdvancesOncePerMarkerEntryUntilItLeavesAMarkerTaggedWays) {
    reset_statics(0);
    TestGame g;
    load_walkers(g, walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0", "wp1", "wp2"}}})})));
    Petrol& p = g.obj("walker").get<Petrol>();
    struct Step {
        const char* command;
        int wp;
        bool latched;
    };
    // m0 and m1 overlap: entering m1 while inside m0 does not count; an untagged marker
    // neither counts nor clears the latch; leaving either marker clears it.
    const Step steps[] = {
        {"enter m0 walker", 1, true}, {"enter m1 walker", 1, true}, {"exit sign walker", 1, true},
        {"exit m1 walker", 1, false}, {"enter sign walker", 1, false}, {"enter m1 walker", 2, true},
        {"exit m0 walker", 2, false},
    };
    for (const auto& s : steps) {
        g.do_(s.command);
        EXPECT_EQ(p.CurrentWpNumber, s.wp) << s.command;
        EXPECT_EQ(p.WpReached, s.latched) << s.command;
    }
    EXPECT_FALSE(p.endMovement);
    EXPECT_FALSE(g.obj("walker").get<WaypointMover>().enabled());
    // Switched off and on again with its group, it walks on from where it was.
    g.obj("walker").off();
    g.obj("walker").on();
    EXPECT_EQ(p.CurrentWpNumber, 2);
}

TEST(Walker, WalkingThroughRealMarkersTheLatchCountsTwoOverlappingOnesOnce) {
    // A walker on a kinematic body heads straight up +Z through markers a and b, which
    // overlap, and then c (1 m deep each); the physics reports the entries and exits.
    reset_statics(0);
    TestGame g;
    json w = walker("walker", {{"PassengerWayPoints", {"far", "far", "far", "far"}}});
    w["components"].push_back({{"type", "Rigidbody"}, {"kinematic", true}});
    auto box = [](const std::string& name, float z) { return at_pos(marker(name), 0, 0, z); };
    json objects = json::array({w, at_pos(node("far"), 0, 0, 100), box("a", 5), box("b", 5.5f), box("c", 10)});
    g.load_text(json{{"format", "velmora-scene/1"}, {"name", "Road"}, {"objects", objects}}.dump());
    Petrol& p = g.obj("walker").get<Petrol>();
    struct Probe {
        double t;  // the walker's capsule spans z 3t - 0.3 to 3t + 0.3
        int wp;
        bool latched;
    };
    // a spans z 4.5 to 5.5, b 5 to 6, c 9.5 to 10.5.
    const Probe probes[] = {
        {1.0, 0, false},   // short of a
        {1.5, 1, true},    // inside a
        {1.75, 1, true},   // inside both: entering b did not count
        {2.0, 1, false},   // left a, still inside b: leaving either clears the latch
        {2.5, 1, false},   // out of both
        {3.3, 2, true},    // inside c
    };
    for (const auto& pr : probes) {
        g.run_until(pr.t);
        SCOPED_TRACE("t " + std::to_string(pr.t) + ", z " + std::to_string(g.obj("walker").position().z));
        EXPECT_EQ(p.CurrentWpNumber, pr.wp);
        EXPECT_EQ(p.WpReached, pr.latched);
    }
}

TEST(Walker, AtTheEndOfItsListItStopsAndGoesAwayTheFrameAfter) {
    reset_statics(0);
    TestGame g;
    load_walkers(g, walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0"}}})})));
    g.script("1 enter m0 walker");
    g.run_until(2);
    // The mover takes over at once; the walk ends one frame later with the figure.
    EXPECT_NEAR(g.when("enable walker WaypointMover"), 1, 1e-6);
    const double gone = g.when("destroy walker");
    EXPECT_GT(gone, 1.0);
    EXPECT_LT(gone, 1.0 + 1.5 / 60);
    EXPECT_EQ(g.when("param walker walk false"), gone);
    EXPECT_EQ(g.find("walker"), nullptr);
}

TEST(Walker, WithDestroyClearItStopsWalkingAndStaysWhereItIs) {
    reset_statics(0);
    TestGame g;
    load_walkers(g,
                 walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0"}}, {"destroy", false}})})));
    g.script("1 enter m0 walker");
    g.run_until(1);
    const glm::vec3 stop = g.obj("walker").position();
    g.run_until(3);
    EXPECT_NEAR(g.when("param walker walk false"), 1, 1e-6);
    EXPECT_TRUE(g.obj("walker").get<Petrol>().endMovement);
    EXPECT_EQ(g.count("destroy walker"), 0);
    expect_vec(g.obj("walker").position(), stop);
}

TEST(Walker, WithLoopTheLastMarkerSendsItBackToTheFirstWaypointAndStartsTheMover) {
    reset_statics(0);
    TestGame g;
    load_walkers(
        g, walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0", "wp1"}}, {"loop", true}})})));
    g.script("1 enter m0 walker\n1.5 exit m0 walker\n2 enter m1 walker");
    g.run_until(2);
    Petrol& p = g.obj("walker").get<Petrol>();
    EXPECT_EQ(p.CurrentWpNumber, 0);
    EXPECT_FALSE(p.endMovement);
    EXPECT_TRUE(g.obj("walker").get<WaypointMover>().enabled());
    const glm::vec3 before = g.obj("walker").position();
    g.run_until(3);
    EXPECT_GT(glm::length(g.obj("walker").position() - before), 1.0f);
    EXPECT_TRUE(g.obj("walker").get<Animator>().get_bool("walk"));
}

TEST(Walker, ABoardingPassengerTakesThePathOfTheSelectedBusInBothModes) {
    for (int level : {2, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        reset_statics(level);
        TestGame g;
        load_walkers(
            g,
            walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0"}}, {"busPassenger", true}})})));
        const SlotArray& path = g.obj("walker").get<Petrol>().PassengerWayPoints;
        ASSERT_EQ(path.size(), 2u);
        EXPECT_EQ(&path[0], &g.obj("loadpoint0"));
        EXPECT_EQ(&path[1], &g.obj("loadpoint1"));
    }
    // A bus without a boarding path leaves the walker's own list.
    reset_statics(0);
    TestGame g;
    std::string scene = walker_scene(json::array({walker("walker", {{"PassengerWayPoints", {"wp0"}}, {"busPassenger", true}})}));
    json j = json::parse(scene);
    j["objects"][1]["components"] = json::array();
    g.load_text(j.dump());
    const SlotArray& path = g.obj("walker").get<Petrol>().PassengerWayPoints;
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(&path[0], &g.obj("wp0"));
}

TEST(Walker, MovePassengerStartsTheZonesWalkersOneAndAHalfSecondsApart) {
    reset_statics(0);
    TestGame g;
    json zone = node("zone", true, json::array({{{"type", "TasksTrigger"}, {"passengers", {"w0", "w1"}}}}));
    load_walkers(g, walker_scene(json::array({walker("w0", {{"PassengerWayPoints", {"wp1"}}}, false),
                                              walker("w1", {{"PassengerWayPoints", {"wp1"}}}, false), zone})));
    g.run_until(1);
    TasksTrigger& t = g.obj("zone").get<TasksTrigger>();
    g.do_("call zone TasksTrigger.MovePassenger");
    EXPECT_NEAR(g.when("enable w0 Petrol"), 1, 1e-6);
    EXPECT_TRUE(g.obj("w0").get<Animator>().get_bool("walk"));
    g.run_until(2.9);
    EXPECT_NEAR(g.when("enable w1 Petrol"), 2.5, 1e-6);
    EXPECT_EQ(t.running("MovePassenger"), 1);
    g.run_until(4.1);
    EXPECT_EQ(t.running("MovePassenger"), 0);
}

}  // namespace
