#include "game/vehicle/ScatterRoot.h"

#include "engine/content/FieldTraits.h"

namespace velmora::game {

void ScatterRoot::describe(ClassBuilder<ScatterRoot>& d) { d.field("scatteredObjects", &ScatterRoot::scatteredObjects); }

// Empties the list filled through the described field, so later readers find no records.
void ScatterRoot::start() { scatteredObjects.clear(); }

}  // namespace velmora::game
