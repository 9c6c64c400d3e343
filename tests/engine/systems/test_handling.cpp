// The shipped bus handles like a 12 m city bus, whichever way the player drives it: each
// figure the handling probe measures through the real physics lies in its range.
#include <gtest/gtest.h>

#include <string>

#include "support/HandlingProbe.h"

using namespace velmora::test;

namespace {

// Each figure is checked with EXPECT, so one run lists all that are out of range. Where there is a
// floor and a ceiling, too much fails as well as too little: zero_to_50_s must lie between 14 and
// 20.
void expect_city_bus(const HandlingFigures& f) {
    EXPECT_GE(f.zero_to_50_s, 14.0);
    EXPECT_LE(f.zero_to_50_s, 20.0);
    EXPECT_GE(f.gear_changes_to_50, 2) << "an automatic gearbox changes up on the way";
    EXPECT_GT(f.shift_dip, 0.3) << "each change is felt as a dip in the push";
    EXPECT_GE(f.top_speed_kmh, 70.0);
    EXPECT_LE(f.top_speed_kmh, 90.0);
    EXPECT_GE(f.reverse_top_kmh, 10.0);
    EXPECT_LE(f.reverse_top_kmh, 15.0);
    EXPECT_GE(f.turning_circle_m, 21.0);
    EXPECT_LE(f.turning_circle_m, 24.0);
    EXPECT_GT(f.lock_60_deg, 0.0);
    // The limit is relative: with 45 degrees of lock at rest, at most 15 may be left here.
    EXPECT_LE(f.lock_60_deg, f.lock_rest_deg / 3.0) << "the steering eases off with speed";
    EXPECT_GE(f.lateral_grip_g, 0.4);
    EXPECT_LE(f.lateral_grip_g, 0.6);
    EXPECT_LT(f.slip_at_limit_deg, 10.0) << "past the limit the bus runs wide, it does not spin";
    EXPECT_GT(f.path_radius_growth, 1.1);
    EXPECT_GE(f.roll_steady_deg, 3.0);
    EXPECT_LE(f.roll_peak_deg, 6.0);
    EXPECT_LE(f.roll_swings, 1) << "the lean settles without rocking";
    EXPECT_GE(f.brake_60_m, 25.0);
    EXPECT_LE(f.brake_60_m, 40.0);
    EXPECT_GT(f.brake_dip_deg, 0.2) << "the nose dips under braking";
    EXPECT_LE(f.rest_move_mm, 1.0);
    EXPECT_LE(f.rest_turn_deg, 0.1);
}

}  // namespace

TEST(Handling, TheShippedBusDrivesLikeACityBusOnEveryDevice) {
    for (DrivingDevice d : {DrivingDevice::Gamepad, DrivingDevice::Keyboard, DrivingDevice::TouchButtons,
                            DrivingDevice::TouchWheel}) {
        // Each device gets a measurement of its own and is held to the same ranges.
        const HandlingFigures f = measure_handling(d);
        std::string figures = device_name(d);
        for (const auto& line : describe(f)) figures += "\n  " + line;
        // The trace puts the device and all its figures beside any failure in this pass, so one
        // bad value can be read together with the others.
        SCOPED_TRACE(figures);
        expect_city_bus(f);
    }
}
