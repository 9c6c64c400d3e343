/*
 * Binds a wheel's setup to the scene file. Torques, steering and the values kept in step with
 * physics are left out, as is the inherited trigger flag.
 */
#include "engine/components/WheelCollider.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void WheelCollider::describe(ClassBuilder<WheelCollider>& d) {
    d.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspension", &WheelCollider::suspension)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("friction", &WheelCollider::friction)
        .field("visual", &WheelCollider::visual);
}

}  // namespace velmora
