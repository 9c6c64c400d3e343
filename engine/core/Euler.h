#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// Euler angles in degrees as scene files write them: yaw about +Y, pitch about +X,
// roll about +Z, applied roll first, then pitch, then yaw.
glm::quat euler_to_quat(const glm::vec3& degrees);
glm::vec3 quat_to_euler(const glm::quat& q);  // each angle in [0, 360)

}  // namespace velmora
