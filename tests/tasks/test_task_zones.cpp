// Task zones: the entry test, the flag order, the five pick-up blocks and the two
// drop-off blocks, on a small scene of their own (TaskScene.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ads/CallAds.h"
#include "frontend/Mainmanue.h"
#include "level/Gamemanager.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "support/TestGame.h"
#include "tests/tasks/TaskScene.h"

using namespace velmora;
using velmora::test::TestGame;
using velmora::test::json;

namespace {

// Has to run before the scene is loaded, as load_zone does, so that the new objects start with the
// chosen level and without instances left by the previous test's engine.
void reset_statics(int level) {
    Mainmanue::levelno = level;
    Mainmanue::i = 0;
    Gamemanager::instac.set(nullptr);
    CallAds::instance.set(nullptr);
}

void load_zone(TestGame& g, int level, const json& zone_fields) {
    reset_statics(level);
    g.load_text(test::task_scene(zone_fields));
}

// Trace lines stamped at or after `from`, as printed.
std::vector<std::string> lines_from(TestGame& g, double from) {
    std::vector<std::string> out;
    // Each trace line begins with its time, and stod stops reading at the space after it. The
    // small tolerance keeps a line stamped exactly at the start time despite rounding.
    for (auto& l : g.trace().lines())
        if (std::stod(l) >= from - 1e-9) out.push_back(l);
    return out;
}

// Rebuilds a trace line with three decimals, so that expected and recorded lines compare as plain
// text: 4.5 and "on dooropn" give "4.500 on dooropn".
std::string at(double t, const std::string& event) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f ", t);
    return buf + event;
}

// Tolerance for event times in seconds. An event that never happened reads as a negative time, so
// a near check against its expected time fails as well.
constexpr double kEps = 1e-6;

// The waits between the ten steps are 1, 1, 1.5, 1.5, 6, 3, 3, 4 and 3 seconds, 24 in all, so
// entry at 1 hands the controls back at 25. Level 2 accounts for hiding "passengers" at 6 and
// showing "lvl3arow" at 25.
TEST(TaskZonePickUp, FirstModeBlockRunsItsTenStepsInOrderOver24Seconds) {
    TestGame g;
    load_zone(g, 2, {{"pickTrigger", true}});
    g.script("1 enter zone bus");
    g.run_until(30);
    const std::vector<std::string> expected = {
        at(1, "on arivalsound"), at(1, "off playerbtn"), at(1, "disable zone BoxCollider"), at(1, "off zone/marker"),
        at(1, "drag bus 6"),
        at(2, "on BlackScreen"), at(2, "place bus 10.000 0.000 20.000 0.000 90.000 0.000"), at(2, "off drivecam"),
        at(3, "off BlackScreen"), at(3, "on zonecam"),
        at(4.5, "enable bus/child2/child0/child9 Animator"), at(4.5, "enable zonecam Animator"), at(4.5, "on dooropn"),
        at(4.5, "on dooropnsound1"),
        at(6, "off arivalsound"), at(6, "off passengers"), at(6, "on waypoints"), at(6, "off dooropn"),
        at(6, "off dooropnsound1"),
        at(12, "off waypoints"), at(12, "disable bus/child2/child0/child9 Animator"), at(12, "on bus/child2/child0/child10"),
        at(12, "off bus/child2/child0/child9"), at(12, "on doorclosed"), at(12, "on doorclosed1"),
        at(15, "on bus/child2/child0/child0"), at(15, "on drivecam"), at(15, "drag bus 0.1"), at(15, "on next"),
        at(18, "on seatbeltsound"), at(18, "off doorclosed"), at(18, "off doorclosed1"), at(18, "on pick1cam"),
        at(22, "off pick1cam"), at(22, "off seatbeltsound"), at(22, "on strtjourneypnl"), at(22, "on strtjourney"),
        at(25, "on playerbtn"), at(25, "off strtjourneypnl"), at(25, "off strtjourney"), at(25, "on allsounds/child1"),
        at(25, "off zonecam"), at(25, "on lvl3arow"),
    };
    // Compares the complete list, so an extra line, a missing one or two swapped within the same
    // instant all fail.
    EXPECT_EQ(lines_from(g, 1), expected);
    // The block leaves its own driving drag of 0.1 on the bus; the 0.01 the scene started with
    // does not come back.
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 0.1f);
}

// What each block does differently, as the game's stop table lays it down.
struct BlockMode {
    const char* flag;
    const char* bus;
    // The group of walking passengers, on from 5 seconds after entry until the walk wait is over.
    const char* walkers;
    double walk;       // wait of step 5
    double hide_at;    // seconds after entry of the level-specific hides
    const char* belt_camera;
    // The first two describe the open door object once the block has ended: whether it is still
    // active, and whether its Animator is still enabled. The last tells which passengers appear:
    // buspassengers2 one second after entry, or the bus's own seated group at fourteen.
    bool door_open_after, door_animated_after, zone_camera_animated, driving_sound, seats_on_arrival;
};
// BlockCase refers to these rows by position, so their order matters. Row 0 is the only one on the
// first-mode bus, and the test picks the door paths by that index. Its shorter walk ends the block
// 24 seconds after entry, the other rows 25.
const BlockMode kModes[] = {
    {"pickTrigger", "bus", "waypoints", 6, 5, "pick1cam", false, false, true, true, false},
    {"pickTrigger1", "mode2bus", "waypoints1", 7, 2, "pick1cam2", true, false, false, false, true},
    {"pickTrigger2", "mode2bus", "waypoints2", 7, 2, "pick1cam2", false, true, false, false, true},
    {"pickTrigger3", "mode2bus", "waypoints3", 7, 2, "pick1cam2", false, true, false, false, true},
    {"pickTrigger4", "mode2bus", "waypoints4", 7, 2, "pick1cam2", false, true, false, false, true},
};

// Both lists must be complete for the block and level: a switchable object left out of them is
// required to keep its starting state.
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
    // Levels count from zero while the object names count from one, so level 5 goes with the lvl6
    // objects. In that level blocks 1 to 4 each hide a different passenger group, and only block 1
    // shows the checkpoints. Cases with empty lists prove that a block leaves the level objects
    // alone where it has none to switch.
    const std::vector<BlockCase> cases = {
        {0, 0, {}, {}},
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
        SCOPED_TRACE(std::string(m.flag) + " in level " + std::to_string(c.level));
        // A fresh engine for each case, because a block leaves doors, cameras and its zone's
        // collider changed.
        TestGame g;
        load_zone(g, c.level, {{m.flag, true}});
        const double T = 1;
        g.script("1 enter zone bus");
        // Long enough for the slowest block, which ends at T + 25.
        g.run_until(T + 30);
        const std::string bus = m.bus;
        // The first-mode door sits one level deeper in the hierarchy than the second-mode one.
        const std::string door = bus + (c.mode == 0 ? "/child2/child0/child9" : "/child2/child1");
        const std::string closed = bus + (c.mode == 0 ? "/child2/child0/child10" : "/child2/child2");

        // Timings: brake, walk, seat belt, hand-back.
        EXPECT_NEAR(g.when("drag " + bus + " 6"), T, kEps);
        // Everything after the walk shifts with its length. With T = 1 and a walk of 7, the
        // walkers go at 13, the drag is released at 16, the belt camera comes on at 19 and the
        // controls return at 26.
        EXPECT_NEAR(g.when("on " + std::string(m.walkers)), T + 5, kEps);
        EXPECT_NEAR(g.when("off " + std::string(m.walkers)), T + 5 + m.walk, kEps);
        EXPECT_NEAR(g.when("drag " + bus + " 0.1"), T + 8 + m.walk, kEps);
        EXPECT_NEAR(g.when("on " + std::string(m.belt_camera)), T + 11 + m.walk, kEps);
        EXPECT_NEAR(g.when("on playerbtn"), T + 18 + m.walk, kEps);
        EXPECT_NEAR(g.when("off zonecam"), T + 18 + m.walk, kEps);

        // Level-specific hides and shows, and nothing of other levels.
        for (auto& h : hideable) {
            bool hide = std::count(c.hidden.begin(), c.hidden.end(), h) > 0;
            EXPECT_EQ(g.on(h), !hide) << h;
            if (hide) {
                // Only the first-mode block hides its group as the walkers appear, at 6; the
                // others do it at 3, the moment the black screen clears in the first-mode
                // timeline.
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
        EXPECT_EQ(g.self_on(door), m.door_open_after);
        // Exactly one of the two door objects is active at the end, so the closed one must be the
        // opposite of the open one.
        EXPECT_EQ(g.self_on(closed), !m.door_open_after);
        EXPECT_EQ(g.obj(door).get<Animator>().enabled(), m.door_animated_after);
        EXPECT_EQ(g.count("enable zonecam Animator"), m.zone_camera_animated ? 1 : 0);
        EXPECT_EQ(g.self_on("allsounds/child1"), m.driving_sound);
        if (m.seats_on_arrival) {
            EXPECT_NEAR(g.when("on buspassengers2"), T + 1, kEps);
            // The second-mode blocks must not touch the seated group of the other bus, which the
            // scene starts switched off.
            EXPECT_FALSE(g.self_on("bus/child2/child0/child0"));
        } else {
            EXPECT_EQ(g.count("on buspassengers2"), 0);
            EXPECT_NEAR(g.when("on bus/child2/child0/child0"), T + 14, kEps);
        }
        EXPECT_TRUE(g.on("next"));
        EXPECT_FALSE(g.obj("zone").get<BoxCollider>().enabled());
    }
}

TEST(TaskZoneEntry, AColliderWithoutThePlayerTagChangesNothingAndTheZoneStaysArmed) {
    TestGame g;
    load_zone(g, 0, {{"pickTrigger", true}});
    g.script("1 enter zone car\n2 exit zone car\n3 enter zone bus");
    // Stops between the car's exit at 2 and the bus's entry at 3, so the trace can be checked
    // while only the car has been through. Looking from 0.5 leaves out lines written while the
    // scene loads.
    g.run_until(2.5);
    EXPECT_TRUE(lines_from(g, 0.5).empty());
    EXPECT_TRUE(g.obj("zone").get<BoxCollider>().enabled());
    g.run_until(30);
    EXPECT_NEAR(g.when("disable zone BoxCollider"), 3, kEps);
    // The full 24 seconds count from the bus's entry at 3, not from the car's at 1.
    EXPECT_NEAR(g.when("on playerbtn"), 27, kEps);
}

TEST(TaskZoneEntry, AZoneWithNoFlagDoesNothingAndKeepsItsCollider) {
    TestGame g;
    // An empty object adds no fields, so the zone keeps its stop, camera and drop point but has no
    // block to run. The script enters twice to show that leaving and returning makes no
    // difference.
    load_zone(g, 0, json::object());
    g.script("1 enter zone bus\n2 exit zone bus\n3 enter zone bus");
    g.run_until(30);
    EXPECT_TRUE(lines_from(g, 0.5).empty());
    EXPECT_TRUE(g.obj("zone").get<BoxCollider>().enabled());
}

TEST(TaskZoneEntry, FirstModePickUpThenSecondModeBlock2InFlagOrder) {
    // Block 2 starts when the whole first-mode block has ended, and on its own bus.
    TestGame g;
    load_zone(g, 5, {{"pickTrigger2", true}, {"pickTrigger", true}});
    g.script("1 enter zone bus");
    g.run_until(60);
    EXPECT_NEAR(g.when("on waypoints"), 6, kEps);
    // The second block treats 25, the end of the first, as its own entry time: it hides its group
    // 2 seconds later at 27, starts its walkers at 30 and returns the controls at 25 + 18 + 7 =
    // 50.
    EXPECT_NEAR(g.when("drag mode2bus 6"), 25, kEps);
    EXPECT_NEAR(g.when("off lvl6passenger1"), 27, kEps);
    EXPECT_NEAR(g.when("on waypoints2"), 30, kEps);
    EXPECT_EQ(g.count("on playerbtn"), 2);
    // Searching from 26 skips the first hand-back at 25.
    EXPECT_NEAR(g.when("on playerbtn", 26), 50, kEps);
    // A single line, as the collider is already off when the second block begins.
    EXPECT_EQ(g.count("disable zone BoxCollider"), 1);
}

TEST(TaskZoneEntry, PickUpThenDropOffEndsTheLevelOnTheCompletionPanel) {
    TestGame g;
    load_zone(g, 1, {{"pickTrigger", true}, {"dropTrigger", true}});
    g.script("1 enter zone bus");
    g.run_until(60);
    // The drop-off takes the controls straight back in the frame the pick-up returns them.
    EXPECT_NEAR(g.when("on playerbtn"), 25, kEps);
    // The pick-up already took the controls once at 1, so the search starts at 25 to find the
    // drop-off's own line.
    EXPECT_NEAR(g.when("off playerbtn", 25), 25, kEps);
    EXPECT_NEAR(g.when("on victorypanal"), 25 + 21.5, kEps);
    EXPECT_NEAR(g.when("on completepnal2"), 25 + 26.5, kEps);
    EXPECT_FALSE(g.on("playerbtn"));
    // The drop-off has the last word on drag: its 5 replaces the 0.1 the pick-up left, and the bus
    // stays held.
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 5.0f);
}

TEST(TaskZoneEntry, AMissingSlotStopsTheBlockAtThatAction) {
    TestGame g;
    // The null replaces the camera that task_scene fills in by default, which leaves the slot
    // empty.
    load_zone(g, 0, {{"pickTrigger", true}, {"firstCamera", nullptr}});
    g.script("1 enter zone bus");
    g.run_until(30);
    // Step 3 cleared the black screen before it reached the missing camera; nothing after.
    EXPECT_NEAR(g.when("off BlackScreen"), 3, kEps);
    EXPECT_EQ(g.trace().events_with_prefix("fault TasksTrigger firstCamera: empty slot").size(), 1u);
    EXPECT_EQ(g.count("on dooropn"), 0);
    // The controls were taken at entry and the step that returns them is never reached.
    EXPECT_FALSE(g.on("playerbtn"));
}

TEST(TaskZoneDropOff, FirstModeBlockEndsTheLevelAfter26AndAHalfSeconds) {
    TestGame g;
    load_zone(g, 3, {{"dropTrigger", true}});
    // The scene builds the bus with its door open. Without this swap, the door switches at 4.5
    // would change nothing and leave no trace lines to match.
    g.obj("bus/child2/child0/child9").off();  // driving with the doors shut
    g.obj("bus/child2/child0/child10").on();
    g.script("1 enter zone bus");
    g.run_until(40);
    const std::vector<std::string> expected = {
        at(1, "off playerbtn"), at(1, "disable zone BoxCollider"), at(1, "off zone/marker"), at(1, "drag bus 6"),
        at(2, "on BlackScreen"), at(2, "off drivecam"), at(2, "drag bus 5"),
        at(2, "place bus 10.000 0.000 20.000 0.000 90.000 0.000"),
        at(3, "on zonecam"), at(3, "off BlackScreen"), at(3, "on reachdestination"),
        at(4.5, "off bus/child2/child0/child10"), at(4.5, "on bus/child2/child0/child9"),
        at(4.5, "enable bus/child2/child0/child9 Animator"),
        at(6, "off reachdestination"),
        at(14, "on bus/child2/child0/child10"), at(14, "off bus/child2/child0/child9"),
        at(15.5, "on bus/child7"), at(15.5, "off bus/child3"),
        at(19.5, "on zonecam/celebration"), at(19.5, "on congsound"),
        at(20.5, "off gameplaymusic"), at(20.5, "off mode3music"), at(20.5, "off nightmusic"), at(20.5, "on clap"),
        at(20.5, "on winsound"),
        at(22.5, "off pickpoint"), at(22.5, "off clap"), at(22.5, "off zonecam"), at(22.5, "on victorypanal"),
        at(22.5, "log hid"), at(22.5, "ad interstitial"),
        at(27.5, "off victorypanal"), at(27.5, "on completepnal2"), at(27.5, "off winsound"),
    };
    // The level flow's own lines (its drop group) are checked with the shared driving scene.
    std::vector<std::string> got;
    // Starting at the entry time also leaves out the door lines from the setup above.
    for (auto& l : lines_from(g, 1))
        if (l.find("levelpassengers") == std::string::npos) got.push_back(l);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(g.obj("bus").get<Rigidbody>().drag(), 5.0f);
    EXPECT_FALSE(g.on("drivecam"));
}

// The same sequence as the first-mode drop-off, but the door shuts at 12 instead of 14, so each
// later step comes two seconds earlier and the last falls at 25.5.
TEST(TaskZoneDropOff, SecondModeBlockUsesTheSecondModeBusAndEndsAfter24AndAHalfSeconds) {
    TestGame g;
    load_zone(g, 9, {{"dropTrigger2", true}});
    g.obj("mode2bus/child2/child1").off();
    g.obj("mode2bus/child2/child2").on();
    g.script("1 enter zone mode2bus");
    g.run_until(40);
    EXPECT_NEAR(g.when("drag mode2bus 6"), 1, kEps);
    EXPECT_NEAR(g.when("drag mode2bus 5"), 2, kEps);
    EXPECT_NEAR(g.when("place mode2bus 10.000 0.000 20.000 0.000 90.000 0.000"), 2, kEps);
    EXPECT_NEAR(g.when("on mode2bus/child2/child1"), 4.5, kEps);
    EXPECT_NEAR(g.when("enable mode2bus/child2/child1 Animator"), 4.5, kEps);
    // The setup switched this door off before time started running, so the search begins at the
    // entry.
    EXPECT_NEAR(g.when("off mode2bus/child2/child1", 1), 12, kEps);
    EXPECT_NEAR(g.when("on mode2bus/child7"), 13.5, kEps);
    EXPECT_NEAR(g.when("off mode2bus/child3"), 13.5, kEps);
    EXPECT_NEAR(g.when("on victorypanal"), 20.5, kEps);
    EXPECT_NEAR(g.when("on completepnal2"), 25.5, kEps);
    EXPECT_EQ(g.obj("mode2bus").get<Rigidbody>().drag(), 5.0f);
    // The first-mode bus is left alone.
    EXPECT_EQ(g.trace().events_with_prefix("drag bus ").size(), 0u);
    EXPECT_EQ(g.trace().events_with_prefix("place bus ").size(), 0u);
    // The second-mode bus lost its child3 at 13.5; the child of the same name on this bus must
    // remain.
    EXPECT_TRUE(g.self_on("bus/child3"));
}

}  // namespace
