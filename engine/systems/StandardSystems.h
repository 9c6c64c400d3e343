#pragma once

namespace velmora {

class Engine;

// Adds the engine parts every game runs, in the order they run within each phase:
// the vehicle controller (drives the wheels before each physics step, moves the chase
// camera after the late updates), physics, the waypoint movers and the animators.
// The Engine constructor calls it, so the headless runner and the tests get them too.
void add_standard_systems(Engine& engine);

}  // namespace velmora
