/*
 * Binds the chase camera's target and its distance, height and smoothing to names spelled like the
 * members.
 */
#include "platform/ChaseCamera.h"

#include "platform/FieldTraits.h"

namespace velmora {

void ChaseCamera::describe(ClassBuilder<ChaseCamera>& d) {
    d.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing);
}

}  // namespace velmora
