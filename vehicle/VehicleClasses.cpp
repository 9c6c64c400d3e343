/*
 * Adds the vehicle script classes to the registry the caller passes in, one templated call per
 * class, and keeps no state of its own.
 */
#include "vehicle/VehicleClasses.h"

#include "platform/Registry.h"
#include "vehicle/CarControll.h"
#include "vehicle/Lightning.h"
#include "vehicle/LockRotation.h"
#include "vehicle/ObjectRotation.h"
#include "vehicle/Rotateballoon.h"
#include "vehicle/ScatterRoot.h"
#include "vehicle/ScrollMaterial.h"
#include "vehicle/ScrollTextures.h"
#include "vehicle/ScrollUV.h"
#include "vehicle/SoundPlayTime.h"

namespace velmora {

void register_vehicle_classes(Registry& r) {
    // The class is the template argument, so another script needs both its header included above
    // and its own call here.
    r.add_script<CarControll>();
    r.add_script<ScrollUV>();
    r.add_script<ScrollMaterial>();
    r.add_script<ScrollTextures>();
    r.add_script<Rotateballoon>();
    r.add_script<ObjectRotation>();
    r.add_script<LockRotation>();
    r.add_script<Lightning>();
    r.add_script<SoundPlayTime>();
    r.add_script<ScatterRoot>();
}

}  // namespace velmora
