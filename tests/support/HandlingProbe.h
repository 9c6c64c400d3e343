#pragma once
// Drives the shipped bus through the real physics on a flat road and measures how it
// handles: acceleration, top speeds, turning circle, speed-sensitive steering, grip,
// body roll, braking and stillness at rest. The bus is the one of content/scenes/
// Gameplay.json, with its body, colliders, controller and wheels as shipped.
#include <string>
#include <vector>

namespace velmora::test {

// How the player drives: a gamepad's analogue axes, the keyboard (keys eased in as a
// pedal would be), the touch buttons (scheme 0) or the touch wheel with pedals (scheme 2).
enum class DrivingDevice { Gamepad, Keyboard, TouchButtons, TouchWheel };
const char* device_name(DrivingDevice d);

struct HandlingFigures {
    double zero_to_50_s = -1;        // full throttle from rest
    int gear_changes_to_50 = 0;
    double shift_dip = 0;            // the deepest push during a change, as a share of the push before it
    double top_speed_kmh = 0;        // full throttle on the flat
    double reverse_top_kmh = 0;
    double turning_circle_m = 0;     // kerb to kerb at walking pace, full lock
    double lock_rest_deg = 0, lock_60_deg = 0;
    double lateral_grip_g = 0;       // the most the bus holds, full lock with the speed rising
    double slip_at_limit_deg = 0;    // the body's largest slip angle there (a spin grows without bound)
    double path_radius_growth = 0;   // radius at the end / radius at the grip limit (> 1: runs wide)
    double roll_peak_deg = 0, roll_steady_deg = 0;
    int roll_swings = 0;             // crossings of the steady lean after the first peak
    double brake_60_m = 0;           // 60 -> 0 km/h, full pedal
    double brake_dip_deg = 0;        // nose down while braking
    double rest_move_mm = 0, rest_turn_deg = 0;  // pose change over 5 s at rest
};

HandlingFigures measure_handling(DrivingDevice device);
std::vector<std::string> describe(const HandlingFigures& f);

}  // namespace velmora::test
