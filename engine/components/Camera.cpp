/*
 * Binds the camera's scene fields and traces changes of the far distance. The field "far" is bound
 * to far_ itself, so loading bypasses the tracing setter.
 */
#include "engine/components/Camera.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Format.h"

namespace velmora {

void Camera::describe(ClassBuilder<Camera>& d) {
    d.field("depth", &Camera::depth).field("near", &Camera::near_clip).field("far", &Camera::far_).field("fov", &Camera::fov);
}

void Camera::set_far_clip(float f) {
    if (f == far_) return;
    far_ = f;
    Engine::get().trace().emit("far " + object().path() + " " + num(f));
}

}  // namespace velmora
