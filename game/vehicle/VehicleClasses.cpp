/*
 * Adds this folder's scripts to a registry; a new script needs its include and its own line in the
 * function below.
 */
#include "game/vehicle/VehicleClasses.h"

#include "engine/content/Registry.h"
#include "game/vehicle/CarControll.h"
#include "game/vehicle/Lightning.h"
#include "game/vehicle/LockRotation.h"
#include "game/vehicle/ObjectRotation.h"
#include "game/vehicle/Rotateballoon.h"
#include "game/vehicle/ScatterRoot.h"
#include "game/vehicle/ScrollMaterial.h"
#include "game/vehicle/ScrollTextures.h"
#include "game/vehicle/ScrollUV.h"
#include "game/vehicle/SoundPlayTime.h"

namespace velmora::game {

// The template argument is all that is passed: what the registry learns of a script has to come
// from the type's own static members, such as kind_name() and describe() in SoundPlayTime.
void register_vehicle_classes(Registry& r) {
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

}  // namespace velmora::game
