// Task zones on the shared driving scene: the entry test, the flag order, the five
// pick-up blocks and the two drop-off blocks, with the level manager's Wait, pause and
// DropPassengers around them. The zones are those of tests/fixtures/driving/extra/tasks.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/components/Animator.h"
#include "engine/components/BoxCollider.h"
#include "engine/components/Rigidbody.h"
#include "game/tasks/Petrol.h"
#include "tests/game/tasks/TaskScenes.h"

using namespace velmora::game;

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr double kEps = 1e-6;
constexpr double T = kDriving;  // the bus enters a zone

std::string at(double t, const std::string& event) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f ", t);
    return buf + event;
}

// Trace lines stamped at or after `from`, as printed, without the walkers' own lines
// (where they walk depends on the markers, which the walker tests cover).
std::vector<std::string> lines_from(TestGame& g, double from) {
    std::vector<std::string> out;
    for (auto& l : g.trace().lines()) {
        if (std::stod(l) < from - 1e-9) continue;
        if (l.find("/passenger") != std::string::npos) continue;
        out.push_back(l);
    }
    return out;
}

// Loads the level with `fields` set on the zone `zone` (flags replaced by them when given).
void load_with_zone(TestGame& g, int level, const std::string& zone, const json& fields = json::object()) {
    json scene = driving_scene();
    component(scene, zone, "TasksTrigger").update(fields);
    load_driving(g, level, scene);
}

TEST(TaskZonePickUp, FirstModeBlockRunsItsTenStepsInOrderOver24Seconds) {
    TestGame g;
    load_with_zone(g, 2, "pickzone");
    g.obj("passengers").on();  // waiting at the stop
    g.script(std::string(kBoarding) + "90 enter pickzone bus");
    g.run_until(T + 30);
    const std::vector<std::string> expected = {
        at(90, "on arivalsound"), at(90, "off playerbtn"), at(90, "disable pickzone BoxCollider"),
        at(90, "off pickzone/marker"), at(90, "drag bus 6"),
        at(91, "on BlackScreen"), at(91, "place bus 304.000 0.000 0.000 0.000 90.000 0.000"), at(91, "off drivecam"),
        at(92, "off BlackScreen"), at(92, "on pickzonecam"),
        at(93.5, "enable bus/child2/child0/child9 Animator"), at(93.5, "enable pickzonecam Animator"),
        at(93.5, "on dooropn"), at(93.5, "on dooropnsound1"),
        at(95, "off arivalsound"), at(95, "off passengers"), at(95, "on waypoints"), at(95, "off dooropn"),
        at(95, "off dooropnsound1"),
        // The level manager's Wait lets the held bus go a moment later.
        at(95.01, "drag bus 0.01"),
        // The door was shut already: only the animator and the door sounds change.
        at(101, "off waypoints"), at(101, "disable bus/child2/child0/child9 Animator"), at(101, "on doorclosed"),
        at(101, "on doorclosed1"),
        at(104, "on bus/child2/child0/child0"), at(104, "on drivecam"), at(104, "drag bus 0.1"),
        at(104, "on pickzonenext"),
        at(107, "on seatbeltsound"), at(107, "off doorclosed"), at(107, "off doorclosed1"), at(107, "on pick1cam"),
        at(111, "off pick1cam"), at(111, "off seatbeltsound"), at(111, "on strtjourneypnl"), at(111, "on strtjourney"),
        at(114, "on playerbtn"), at(114, "off strtjourneypnl"), at(114, "off strtjourney"), at(114, "off pickzonecam"),
        at(114, "on lvl3arow"),
    };
    EXPECT_EQ(lines_from(g, T), expected);
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 0.1f);
    EXPECT_NEAR(g.when("param waypoints/passenger walk true"), T + 5, kEps);
}

// What each block does differently.
struct BlockMode {
    const char* zone;
    const char* bus;
    const char* walkers;
    double walk;     // wait of step 5
    double hide_at;  // seconds after entry of the level-specific hides
    const char* belt_camera;
    bool door_open_after, door_animated_after, zone_camera_animated, driving_sound, seats_on_arrival;
};
const BlockMode kModes[] = {
    {"pickzone", "bus", "waypoints", 6, 5, "pick1cam", false, false, true, true, false},
    {"pickzone1", "mode2bus", "waypoints1", 7, 2, "pick1cam2", true, false, false, false, true},
    {"pickzone2", "mode2bus", "waypoints2", 7, 2, "pick1cam2", false, true, false, false, true},
    {"pickzone3", "mode2bus", "waypoints3", 7, 2, "pick1cam2", false, true, false, false, true},
    {"pickzone4", "mode2bus", "waypoints4", 7, 2, "pick1cam2", false, true, false, false, true},
};

struct BlockCase {
    int mode;  // index into kModes
    int level;
    std::vector<std::string> hidden, shown;
};

TEST(TaskZonePickUp, EachBlockSwitchesItsOwnGroupsCamerasDoorsAndLevelObjects) {
    const std::vector<std::string> hideable = {"passengers",     "lvl5passenger",  "lvl6passenger",
                                               "lvl6passenger1", "lvl6passenger2", "lvl6passenger3",
                                               "lvl9passenger1", "lvl11passenger", "lvl12passenger"};
    const std::vector<std::string> showable = {"lvl3arow",      "arowlvl5",      "lvl6chkpoints",  "lvl7chkpoints",
                                               "lvl8chkpoints", "lvl9chkpoints", "lvl11chkpoints", "lvl12chkpoints"};
    const std::vector<BlockCase> cases = {
        {0, 1, {}, {}},
        {0, 2, {"passengers"}, {"lvl3arow"}},
        {0, 4, {"lvl5passenger"}, {"arowlvl5"}},
        {0, 5, {}, {}},
        {1, 5, {"lvl6passenger"}, {"lvl6chkpoints"}},
        {1, 6, {}, {"lvl7chkpoints"}},
        {1, 2, {}, {}},
        {2, 5, {"lvl6passenger1"}, {}},
        {2, 8, {"lvl9passenger1"}, {"lvl9chkpoints"}},
        {2, 10, {"lvl11passenger"}, {"lvl11chkpoints"}},
        {2, 11, {"lvl12passenger"}, {"lvl12chkpoints"}},
        {3, 5, {"lvl6passenger2"}, {}},
        {3, 7, {}, {}},
        {4, 5, {"lvl6passenger3"}, {}},
        {4, 7, {}, {"lvl8chkpoints"}},
    };
    for (const auto& c : cases) {
        const BlockMode& m = kModes[c.mode];
        SCOPED_TRACE(std::string(m.zone) + " in level " + std::to_string(c.level));
        TestGame g;
        load_with_zone(g, c.level, m.zone);
        g.script(std::string(kBoarding) + "90 enter " + m.zone + " " + m.bus);
        const std::string bus = m.bus;
        const std::string door = bus + (c.mode == 0 ? "/child2/child0/child9" : "/child2/child1");
        const std::string closed = bus + (c.mode == 0 ? "/child2/child0/child10" : "/child2/child2");
        const std::string walkers = m.walkers;

        g.run_until(T - 1);
        // Every waiting group stands at its stop; the driving sound is off, as after a pause;
        // the door was left open, so step 6 has something to close.
        for (auto& h : hideable) g.obj(h).on();
        g.obj("allsounds/child1").off();
        g.obj(door).on();
        g.obj(closed).off();
        // The selected bus braked, so that the level manager's release shows in every mode.
        g.obj("bus").get<Rigidbody>().set_drag(3);
        g.run_until(T + 30);

        // Timings: brake, walk, seat belt, hand-back.
        EXPECT_NEAR(g.when("drag " + bus + " 6"), T, kEps);
        EXPECT_NEAR(g.when("on " + walkers), T + 5, kEps);
        EXPECT_NEAR(g.when("param " + walkers + "/passenger walk true"), T + 5, kEps);
        EXPECT_NEAR(g.when("off " + walkers), T + 5 + m.walk, kEps);
        EXPECT_NEAR(g.when("drag " + bus + " 0.1"), T + 8 + m.walk, kEps);
        EXPECT_NEAR(g.when("on " + std::string(m.belt_camera)), T + 11 + m.walk, kEps);
        EXPECT_NEAR(g.when("on playerbtn", T), T + 18 + m.walk, kEps);
        EXPECT_NEAR(g.when("off " + std::string(m.zone) + "cam"), T + 18 + m.walk, kEps);
        // The level manager's Wait lets the selected bus go in every block, even where it is
        // not the block's bus; the second-mode bus is held at 6 through the walk.
        EXPECT_NEAR(g.when("drag bus 0.01", T), T + 5.01, kEps);
        if (c.mode > 0) {
            EXPECT_EQ(g.trace().events_with_prefix("drag mode2bus ").size(), 2u);
        }

        // Level-specific hides and shows, and nothing of other levels.
        for (auto& h : hideable) {
            bool hide = std::count(c.hidden.begin(), c.hidden.end(), h) > 0;
            EXPECT_EQ(g.on(h), !hide) << h;
            if (hide) {
                EXPECT_NEAR(g.when("off " + h), T + m.hide_at, kEps) << h;
            }
        }
        for (auto& s : showable) {
            bool show = std::count(c.shown.begin(), c.shown.end(), s) > 0;
            EXPECT_EQ(g.on(s), show) << s;
            if (show) {
                EXPECT_NEAR(g.when("on " + s), T + 18 + m.walk, kEps) << s;
            }
        }

        // Doors, cameras, sounds and passengers inside the bus.
        EXPECT_NEAR(g.when("off " + door, T), T + 5 + m.walk, kEps);
        EXPECT_NEAR(g.when("on " + closed, T), T + 5 + m.walk, kEps);
        EXPECT_EQ(g.self_on(door), m.door_open_after);
        EXPECT_EQ(g.self_on(closed), !m.door_open_after);
        EXPECT_EQ(g.obj(door).get<Animator>().enabled(), m.door_animated_after);
        EXPECT_EQ(g.count("enable " + std::string(m.zone) + "cam Animator"), m.zone_camera_animated ? 1 : 0);
        EXPECT_EQ(g.self_on("allsounds/child1"), m.driving_sound);
        if (m.seats_on_arrival) {
            EXPECT_NEAR(g.when("on buspassengers2"), T + 1, kEps);
            EXPECT_FALSE(g.self_on("bus/child2/child0/child0"));
        } else {
            EXPECT_EQ(g.count("on buspassengers2"), 0);
            EXPECT_NEAR(g.when("on bus/child2/child0/child0"), T + 14, kEps);
        }
        EXPECT_TRUE(g.on(std::string(m.zone) + "next"));
        EXPECT_FALSE(g.obj(m.zone).get<BoxCollider>().enabled());
    }
}

TEST(TaskZonePickUp, PauseDuringABlockDoesNotStopIt) {
    TestGame g;
    load_with_zone(g, 3, "pickzone");
    g.script(std::string(kBoarding) + "90 enter pickzone bus\n93 call GameManager Gamemanager.pause");
    g.run_until(T + 30);
    // The pause panel comes 6 s after the press and brakes the bus; the block goes on
    // behind it, and its step 7 releases the bus again.
    EXPECT_NEAR(g.when("on pausepanal"), T + 9, kEps);
    EXPECT_NEAR(g.when("drag bus 5"), T + 9, kEps);
    EXPECT_NEAR(g.when("off waypoints"), T + 11, kEps);
    EXPECT_NEAR(g.when("drag bus 0.1"), T + 14, kEps);
    EXPECT_NEAR(g.when("on playerbtn", T), T + 24, kEps);
    EXPECT_TRUE(g.on("pausepanal"));
}

TEST(TaskZoneEntry, AColliderWithoutThePlayerTagChangesNothingAndTheZoneStaysArmed) {
    TestGame g;
    json scene = driving_scene();
    scene["objects"].push_back(node("car", true, {{{"type", "BoxCollider"}, {"size", {2, 2, 4}}}}));
    load_driving(g, 2, scene);
    g.script(std::string(kBoarding) + "90 enter pickzone car\n91 exit pickzone car\n95 enter pickzone bus");
    g.run_until(94);
    EXPECT_TRUE(lines_from(g, T).empty());
    EXPECT_TRUE(g.obj("pickzone").get<BoxCollider>().enabled());
    g.run_until(130);
    EXPECT_NEAR(g.when("disable pickzone BoxCollider"), 95, kEps);
    EXPECT_NEAR(g.when("on playerbtn", T), 119, kEps);
}

TEST(TaskZoneEntry, AZoneWithNoFlagDoesNothingAndKeepsItsCollider) {
    TestGame g;
    load_with_zone(g, 2, "pickzone", {{"pickTrigger", false}});
    g.script(std::string(kBoarding) + "90 enter pickzone bus\n91 exit pickzone bus\n92 enter pickzone bus");
    g.run_until(T + 30);
    EXPECT_TRUE(lines_from(g, T).empty());
    EXPECT_TRUE(g.obj("pickzone").get<BoxCollider>().enabled());
}

TEST(TaskZoneEntry, FirstModePickUpThenSecondModeBlock2InFlagOrder) {
    // Block 2 starts when the whole first-mode block has ended, and on its own bus.
    TestGame g;
    load_with_zone(g, 5, "pickzone", {{"pickTrigger2", true}});
    g.script(std::string(kBoarding) + "90 enter pickzone bus");
    g.run_until(T - 1);
    g.obj("lvl6passenger1").on();
    g.run_until(T + 60);
    EXPECT_NEAR(g.when("on waypoints"), T + 5, kEps);
    EXPECT_NEAR(g.when("drag mode2bus 6"), T + 24, kEps);
    EXPECT_NEAR(g.when("off lvl6passenger1"), T + 26, kEps);
    EXPECT_NEAR(g.when("on waypoints2"), T + 29, kEps);
    EXPECT_EQ(g.count("on playerbtn"), 3);  // boarding, and the end of each block
    EXPECT_NEAR(g.when("on playerbtn", T + 25), T + 49, kEps);
    EXPECT_EQ(g.count("disable pickzone BoxCollider"), 1);
}

TEST(TaskZoneEntry, PickUpThenDropOffEndsTheLevelOnTheCompletionPanel) {
    TestGame g;
    load_with_zone(g, 1, "pickzone", {{"dropTrigger", true}});
    g.script(std::string(kBoarding) + "90 enter pickzone bus");
    g.run_until(T + 60);
    // The drop-off takes the controls back in the frame the pick-up returns them.
    EXPECT_NEAR(g.when("on playerbtn", T), T + 24, kEps);
    EXPECT_NEAR(g.when("off playerbtn", T + 1), T + 24, kEps);
    EXPECT_NEAR(g.when("on levelpassengers1"), T + 24 + 5, kEps);
    EXPECT_NEAR(g.when("on victorypanal"), T + 24 + 21.5, kEps);
    EXPECT_NEAR(g.when("on completepnal2"), T + 24 + 26.5, kEps);
    EXPECT_FALSE(g.on("playerbtn"));
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 5.0f);
}

TEST(TaskZoneEntry, TheBusDrivingInThroughThePhysicsStartsTheBlockOnce) {
    TestGame g;
    load_driving(g, 2, driving_scene());
    g.script(kBoarding);
    g.run_until(T);
    // Put on the road just short of the zone, rolling into it at 10 m/s.
    Object& bus = g.obj("bus");
    bus.place({300, 0, -14}, glm::quat(1, 0, 0, 0));
    bus.get<Rigidbody>().velocity = {0, 0, 10};
    g.run_until(T + 30);
    const double in = g.when("disable pickzone BoxCollider");
    EXPECT_GT(in, T);
    EXPECT_LT(in, T + 1);
    EXPECT_EQ(g.count("on arivalsound"), 1);
    EXPECT_NEAR(g.when("on playerbtn", T), in + 24, kEps);
}

TEST(TaskZoneWalkers, TheStopsWalkersReachTheirLastMarkerThroughThePhysicsAndLeave) {
    // Boarding at the stop, then getting off at the destination: each walker enters its
    // markers through the physics, hands over to its mover and is gone before the group
    // is switched off or the level ends.
    TestGame g;
    load_driving(g, 1, driving_scene());
    g.script(std::string(kBoarding) + "90 enter pickzone bus\n120 enter dropzone bus");
    g.run_until(150);
    struct Walk {
        const char* walker;
        double from, by;
    };
    for (const Walk& w : {Walk{"waypoints/passenger", T + 5, T + 11}, Walk{"levelpassengers1/passenger", 125, 133}}) {
        SCOPED_TRACE(w.walker);
        const std::string path = w.walker;
        const double mover = g.when("enable " + path + " WaypointMover");
        EXPECT_GT(mover, w.from);
        EXPECT_LT(mover, w.by);
        const double gone = g.when("destroy " + path);
        EXPECT_GT(gone, mover);
        EXPECT_LT(gone, mover + 0.05);
        EXPECT_EQ(g.when("param " + path + " walk false"), gone);
        EXPECT_EQ(g.find(path), nullptr);
    }
}

TEST(TaskZoneEntry, AMissingSlotStopsTheBlockAtThatAction) {
    TestGame g;
    load_with_zone(g, 2, "pickzone", {{"firstCamera", nullptr}});
    g.script(std::string(kBoarding) + "90 enter pickzone bus");
    g.run_until(T + 30);
    // Step 3 cleared the black screen before it reached the missing camera; nothing after.
    EXPECT_NEAR(g.when("off BlackScreen"), T + 2, kEps);
    EXPECT_EQ(g.trace().events_with_prefix("fault TasksTrigger firstCamera: empty slot").size(), 1u);
    EXPECT_EQ(g.count("on dooropn"), 0);
    EXPECT_FALSE(g.on("playerbtn"));
}

TEST(TaskZoneDropOff, FirstModeBlockEndsTheLevelAfter26AndAHalfSeconds) {
    TestGame g;
    load_with_zone(g, 3, "dropzone");
    g.script(std::string(kBoarding) + "90 enter dropzone bus");
    g.run_until(T - 1);
    for (const char* s : {"gameplaymusic", "mode3music", "nightmusic", "pickpoint"}) g.obj(s).on();
    g.run_until(T + 40);
    const std::vector<std::string> expected = {
        at(90, "off playerbtn"), at(90, "disable dropzone BoxCollider"), at(90, "off dropzone/marker"),
        at(90, "drag bus 6"),
        at(91, "on BlackScreen"), at(91, "off drivecam"), at(91, "drag bus 5"),
        at(91, "place bus 604.000 0.000 0.000 0.000 90.000 0.000"),
        at(92, "on dropzonecam"), at(92, "off BlackScreen"), at(92, "on reachdestination"),
        at(93.5, "off bus/child2/child0/child10"), at(93.5, "on bus/child2/child0/child9"),
        at(93.5, "enable bus/child2/child0/child9 Animator"),
        at(95, "off reachdestination"), at(95, "on levelpassengers3"),
        at(103, "on bus/child2/child0/child10"), at(103, "off bus/child2/child0/child9"),
        at(104.5, "on bus/child7"), at(104.5, "off bus/child3"),
        at(108.5, "on dropzonecam/celebration"), at(108.5, "on congsound"),
        at(109.5, "off gameplaymusic"), at(109.5, "off mode3music"), at(109.5, "off nightmusic"), at(109.5, "on clap"),
        at(109.5, "on winsound"),
        at(111.5, "off pickpoint"), at(111.5, "off clap"), at(111.5, "off dropzonecam"), at(111.5, "on victorypanal"),
        at(111.5, "log hid"), at(111.5, "ad interstitial"),
        at(116.5, "off victorypanal"), at(116.5, "on completepnal2"), at(116.5, "off winsound"),
    };
    EXPECT_EQ(lines_from(g, T), expected);
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 5.0f);
    EXPECT_FALSE(g.on("drivecam"));
}

TEST(TaskZoneDropOff, SecondModeBlockUsesTheSecondModeBusAndEndsAfter24AndAHalfSeconds) {
    TestGame g;
    load_with_zone(g, 9, "dropzone2");
    g.script(std::string(kBoarding) + "90 enter dropzone2 mode2bus");
    g.run_until(T + 40);
    EXPECT_NEAR(g.when("drag mode2bus 6"), T, kEps);
    EXPECT_NEAR(g.when("drag mode2bus 5"), T + 1, kEps);
    EXPECT_NEAR(g.when("place mode2bus 664.000 0.000 0.000 0.000 90.000 0.000"), T + 1, kEps);
    EXPECT_NEAR(g.when("off mode2bus/child2/child2"), T + 3.5, kEps);
    EXPECT_NEAR(g.when("enable mode2bus/child2/child1 Animator"), T + 3.5, kEps);
    EXPECT_NEAR(g.when("on levelpassengers9"), T + 5, kEps);
    EXPECT_NEAR(g.when("off mode2bus/child2/child1"), T + 11, kEps);
    EXPECT_NEAR(g.when("on mode2bus/child7"), T + 12.5, kEps);
    EXPECT_NEAR(g.when("off mode2bus/child3"), T + 12.5, kEps);
    EXPECT_NEAR(g.when("on victorypanal"), T + 19.5, kEps);
    EXPECT_NEAR(g.when("on completepnal2"), T + 24.5, kEps);
    EXPECT_EQ(g.obj("mode2bus").get<Rigidbody>().drag(), 5.0f);
    // Only this level's drop group gets off; the first-mode bus is left alone.
    EXPECT_FALSE(g.on("levelpassengers3"));
    for (const auto& l : lines_from(g, T)) {
        EXPECT_EQ(l.find(" bus"), std::string::npos) << l;
    }
}

}  // namespace
