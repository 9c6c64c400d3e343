#pragma once
// A careful driver for the shipped levels: it plays a level through the same input axes a
// player uses ("Vertical" for the pedals, "Horizontal" for the wheel), steering along the
// level's route (the points under `levels[k]/route`, the bus's lane), slowing for bends by
// their curvature and for the bus stops ahead, and pressing the engine and seat-belt buttons
// when the intro hands over. The physics, the zones and the level flow are the real ones.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "support/TestGame.h"

namespace velmora::test {

class Autopilot {
public:
    enum class Style { Careful, ThrottleOnly };
    struct Result {
        double won = -1;     // time the victory panel came on, negative if never
        double failed = -1;  // time the fail panel came on
        float max_offset = 0;  // largest distance of the bus from its lane while driving (m)
        float top_speed = 0;   // m/s
        std::size_t reached = 0, points = 0;  // route points passed, of all
    };

    // The intro's length before the instruction panel, per level.
    static double intro_length(int level);
    static std::string level_path(int level);
    static std::string bus_path(int level);

    Autopilot(TestGame& g, int level, Style style = Style::Careful);

    // Loads nothing: the level's scene must be loaded. Drives until the level is won or
    // failed, or `limit` seconds after the hand-over; `watch`, when given, looks at the
    // game after every tick of the driver.
    Result drive(double limit = 400, const std::function<void()>& watch = {});

    // One look and act of the driver, for a caller that runs the frames itself (the
    // window): presses the engine and seat-belt buttons when the intro has handed over,
    // then works the axes. The scene must have been loaded at time `started`.
    void act(double started);
    const Result& result() const { return result_; }

private:
    void control(Result& r);
    Result result_;
    int pressed_ = 0;

    TestGame& g_;
    int level_;
    Style style_;
    std::vector<glm::vec3> route_;   // the lane, one point every few metres
    std::vector<float> along_;       // metres along it at each point
    std::vector<float> limit_;       // the bend's safe speed at each point
    std::vector<float> stops_;       // metres along the route of the level's stop zones
    std::size_t at_ = 0;
};

}  // namespace velmora::test
