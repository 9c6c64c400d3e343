#pragma once

namespace velmora {

class Camera;
class Engine;

// The camera that renders: the live camera of highest depth. Among cameras of the same
// depth the one latest in the hierarchy wins, as it would be drawn over the others.
// nullptr when no camera is live (the menus draw only their interface).
Camera* active_camera(Engine& engine);

}  // namespace velmora
