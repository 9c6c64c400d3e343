#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmora {

inline btVector3 to_bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
// A zero or denormal quaternion from the content would poison the solver; treat it as identity.
inline btQuaternion to_bt(const glm::quat& q) {
    const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(len2 > 1e-12f)) return btQuaternion::getIdentity();
    btQuaternion r(q.x, q.y, q.z, q.w);
    return r.normalize();
}
inline glm::quat to_glm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform to_bt(const glm::vec3& p, const glm::quat& q) { return btTransform(to_bt(q), to_bt(p)); }

}  // namespace velmora
