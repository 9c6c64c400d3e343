/*
 * Hands the registry each component class that ships with the engine, one add_builtin call per
 * class, with the class itself as the template argument. The lookup of Camera by kind name in
 * active_camera goes to the same registry.
 */
#include "engine/systems/BuiltinKinds.h"

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/components/Camera.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/systems/ChaseCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Objective.h"
#include "engine/components/MeshCollider.h"
#include "engine/components/MeshRenderer.h"
#include "engine/components/ParticleEffect.h"
#include "engine/content/Registry.h"
#include "engine/components/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/components/SphereCollider.h"
#include "engine/ui/Text.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/WaypointMover.h"
#include "engine/components/WheelCollider.h"

namespace velmora {

void register_builtin_kinds(Registry& r) {
    // The colliders are listed by concrete class. PhysicsSystem tells them apart by dynamic_cast,
    // so a new shape also needs a branch in its add_collider, which returns without building
    // anything for a class it does not recognise.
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
    r.add_builtin<ParticleEffect>();
    r.add_builtin<Text>();
    r.add_builtin<Image>();
    r.add_builtin<Button>();
    r.add_builtin<Slider>();
    r.add_builtin<InputField>();
    r.add_builtin<Objective>();
    r.add_builtin<VehicleController>();
    r.add_builtin<ChaseCamera>();
    r.add_builtin<WaypointMover>();
}

}  // namespace velmora
