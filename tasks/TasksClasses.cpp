/*
 * Adds the script classes of this folder to the registry it is given, one add_script call per
 * type. CheckPoints and checkpoints are two separate classes whose names differ only in case.
 */
#include "tasks/TasksClasses.h"

#include "platform/Registry.h"
#include "tasks/CheckPoints.h"
#include "tasks/Cp.h"
#include "tasks/Cp2.h"
#include "tasks/MagicScript.h"
#include "tasks/Petrol.h"
#include "tasks/TasksTrigger.h"
#include "tasks/checkpoints.h"
#include "tasks/csDestroyEffect.h"

namespace velmora {

void register_tasks_classes(Registry& r) {
    r.add_script<TasksTrigger>();
    r.add_script<Petrol>();
    r.add_script<CheckPoints>();
    r.add_script<Cp>();
    r.add_script<Cp2>();
    r.add_script<checkpoints>();
    r.add_script<MagicScript>();
    r.add_script<csDestroyEffect>();
}

}  // namespace velmora
