/*
 * Adds the platform's own component types to a registry, the counterpart of the functions that add
 * scripts.
 */
#include "platform/BuiltinKinds.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/CapsuleCollider.h"
#include "platform/ChaseCamera.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/MeshCollider.h"
#include "platform/MeshRenderer.h"
#include "platform/Registry.h"
#include "platform/Rigidbody.h"
#include "platform/Slider.h"
#include "platform/SphereCollider.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/WaypointMover.h"
#include "platform/WheelCollider.h"

namespace velmora {

// These go in through add_builtin, not add_script, because they are platform components such as
// Animator and ChaseCamera, which derive from Component and not from Script. A new kind needs its
// header above as well as a line here, since the template has to see the full class.
void register_builtin_kinds(Registry& r) {
    r.add_builtin<BoxCollider>();
    r.add_builtin<CapsuleCollider>();
    r.add_builtin<SphereCollider>();
    r.add_builtin<MeshCollider>();
    r.add_builtin<WheelCollider>();
    r.add_builtin<Rigidbody>();
    r.add_builtin<Camera>();
    r.add_builtin<Animator>();
    r.add_builtin<AudioSource>();
    r.add_builtin<MeshRenderer>();
    r.add_builtin<Text>();
    r.add_builtin<Image>();
    r.add_builtin<Button>();
    r.add_builtin<Slider>();
    r.add_builtin<InputField>();
    r.add_builtin<VehicleController>();
    r.add_builtin<ChaseCamera>();
    r.add_builtin<WaypointMover>();
}

}  // namespace velmora
