#pragma once
#include <vector>

namespace velmora {

class VehicleController;
class ChaseCamera;
class Trace;

// The platform's vehicle controller as the game sees it: the on-screen control scheme
// (0 touch buttons, 2 steering wheel) and the active chase camera.
class VehicleControls {
public:
    explicit VehicleControls(Trace& trace) : trace_(trace) {}

    int scheme() const { return scheme_; }
    void select_scheme(int scheme);  // traced as "scheme N"
    VehicleController* active() const;
    // The active vehicle's chase camera; nullptr when there is none.
    ChaseCamera* active_chase_camera() const;
    // Sets distance and height of the active chase camera; a content fault without one.
    void set_chase_camera(float distance, float height);

    void controller_live(VehicleController& c, bool live);

private:
    Trace& trace_;
    int scheme_ = 2;
    std::vector<VehicleController*> live_;  // in the order they went live
};

}  // namespace velmora
