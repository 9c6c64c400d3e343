#pragma once
#include "engine/content/FieldTraits.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// A per-level record of the level manager. Only `passengers` is used (the drop group).
struct LevelInfo {
    Slot level;
    Slot playerSpawnPoint;  // a transform: the object whose position and rotation count
    Slot passengers;
    float closeGateWait = 0;

    static void describe(RecordBuilder<LevelInfo>& d) {
        d.field("level", &LevelInfo::level)
            .field("playerSpawnPoint", &LevelInfo::playerSpawnPoint)
            .field("passengers", &LevelInfo::passengers)
            .field("closeGateWait", &LevelInfo::closeGateWait);
    }
};

}  // namespace velmora::game
