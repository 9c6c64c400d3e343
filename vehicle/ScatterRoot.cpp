/*
 * Registers one field, the scatteredObjects list, and empties it on start, discarding earlier
 * entries.
 */
#include "vehicle/ScatterRoot.h"

#include "platform/FieldTraits.h"

namespace velmora {

void ScatterRoot::describe(ClassBuilder<ScatterRoot>& d) { d.field("scatteredObjects", &ScatterRoot::scatteredObjects); }

void ScatterRoot::start() { scatteredObjects.clear(); }

}  // namespace velmora
