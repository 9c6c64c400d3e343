/*
 * Ties four record names to their members; a renamed string no longer matches data stored under
 * the old name.
 */
#include "game/vehicle/ScatteredObject.h"

namespace velmora::game {

void ScatteredObject::describe(RecordBuilder<ScatteredObject>& d) {
    d.field("prefab", &ScatteredObject::prefab)
        .field("position", &ScatteredObject::position)
        .field("rotation", &ScatteredObject::rotation)
        .field("scale", &ScatteredObject::scale);
}

}  // namespace velmora::game
