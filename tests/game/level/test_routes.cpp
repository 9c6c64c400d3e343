// The shipped routes need a driver: a careful one (the autopilot, steering along the
// route and braking for the bends and the stops) wins every level through the real
// physics, and holding the throttle without steering wins none of them.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <vector>

#include "LevelFixture.h"
#include "support/Autopilot.h"
#include "engine/services/Settings.h"

using namespace velmora;
using namespace velmora::test;

namespace {

class Route : public ::testing::TestWithParam<int> {};

// Gathers the trace lines that hold " fault " into one string, so comparing it with "" both proves
// there were none and prints the lines themselves on failure.
std::string faults(TestGame& g) {
    std::string out;
    for (const auto& l : g.trace().lines())
        if (l.find(" fault ") != std::string::npos) out += l + "\n";
    return out;
}

TEST_P(Route, TheAutopilotDrivesItToTheWin) {
    const int level = GetParam();
    TestGame g;
    // load_scene is given no level number, so the level has to be set in the statics before the
    // scene loads.
    reset_level_statics(level);
    g.load_scene("Gameplay");
    Autopilot pilot(g, level);
    const Autopilot::Result r = pilot.drive();
    // The result's won and failed are times in seconds, and a negative value means the event never
    // came. A win therefore reads as 0 or more, a drive without a crash as below 0.
    EXPECT_GE(r.won, 0) << "reached " << r.reached << " of " << r.points << " route points";
    std::cout << "level " << level << ": won at " << r.won << " s, top speed " << r.top_speed * 3.6f << " km/h, largest offset from the lane " << r.max_offset << " m\n";
    EXPECT_LT(r.failed, 0) << "the careful driver crashed";
    // A win unlocks the following level: winning level 3 sets "lock4" to 1, and the last level,
    // 11, sets "lock12".
    EXPECT_EQ(g.engine().settings().get_int("lock" + std::to_string(level + 1)), 1);
    EXPECT_LT(r.max_offset, 2.0f) << "the bus stays in its lane";
    EXPECT_EQ(faults(g), "");
    // The collectibles and checkpoints on the way are driven through.
    const std::map<int, std::vector<std::string>> touched = {
        {6, {"play levels[6]/lvl7chkpoints/coinsound"}},
        {7, {"on levels[7]/lvl8chkpoints/checkpoints0/burst"}},
        {9, {"on levels[9]/lvl10chk/cp20/burst", "on levels[9]/magic/magic0/sparkle"}},
        {10, {"on levels[10]/lvl11chkpoints/cp0/burst"}},
        {11, {"on levels[11]/magic/magic0/sparkle", "off levels[11]/waypoints3/boardsign"}},
    };
    // Levels that have no entry in the map skip this check.
    if (auto it = touched.find(level); it != touched.end())
        for (const std::string& event : it->second) {
            bool seen = false;
            // The match is on part of the line, so the time stamp in front plays no role and the
            // event may come at any moment of the drive.
            for (const auto& l : g.trace().lines()) seen = seen || l.find(event) != std::string::npos;
            EXPECT_TRUE(seen) << event;
        }
}

TEST_P(Route, HoldingTheThrottleWithoutSteeringLosesIt) {
    const int level = GetParam();
    TestGame g;
    reset_level_statics(level);
    g.load_scene("Gameplay");
    Autopilot pilot(g, level, Autopilot::Style::ThrottleOnly);
    const Autopilot::Result r = pilot.drive(150);
    EXPECT_LT(r.won, 0) << "won without steering";
    EXPECT_EQ(g.engine().settings().get_int("lock" + std::to_string(level + 1)), 0);
    // Doubling keeps the comparison in whole numbers: fewer than half of the points may be
    // reached. With 9 points, 4 passes (8 < 9) and 5 fails.
    EXPECT_LT(r.reached * 2, r.points) << "a bus that does not steer leaves the route early";
}

// Range leaves out its upper end, so this runs levels 0 to 11.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, Route, ::testing::Range(0, 12),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
