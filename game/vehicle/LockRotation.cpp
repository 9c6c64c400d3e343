#include "game/vehicle/LockRotation.h"

#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora::game {

void LockRotation::describe(ClassBuilder<LockRotation>& d) { d.field("rotation", &LockRotation::rotation); }

void LockRotation::start() { rotation = object().rotation(); }

// Runs every frame, like the turns of its parent, so it is not traced as a placement.
void LockRotation::late_update() { object().set_world_rotation(rotation); }

}  // namespace velmora::game
