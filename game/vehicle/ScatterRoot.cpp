#include "game/vehicle/ScatterRoot.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void ScatterRoot::describe(ClassBuilder<ScatterRoot>& d) { d.field("scatteredObjects", &ScatterRoot::scatteredObjects); }

void ScatterRoot::start() { scatteredObjects.clear(); }

}  // namespace velmora
