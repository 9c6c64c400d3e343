/*
 * Registers eight script classes by type, one add_script call each.
 */
#include "game/tasks/TasksClasses.h"

#include "engine/content/Registry.h"
#include "game/tasks/CheckPoints.h"
#include "game/tasks/MagicScript.h"
#include "game/tasks/Petrol.h"
#include "game/tasks/TasksTrigger.h"
#include "game/tasks/CoinPickup.h"
#include "game/tasks/csDestroyEffect.h"

namespace velmora::game {

void register_tasks_classes(Registry& r) {
    r.add_script<TasksTrigger>();
    r.add_script<Petrol>();
    // CheckPoints here and checkpoints below differ only in case; C++ treats them as two classes,
    // so each needs its own line.
    r.add_script<CheckPoints>();
    r.add_script<Cp>();
    r.add_script<Cp2>();
    r.add_script<checkpoints>();
    r.add_script<MagicScript>();
    r.add_script<csDestroyEffect>();
}

}  // namespace velmora::game
