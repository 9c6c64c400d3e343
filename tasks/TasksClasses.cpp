#include "tasks/TasksClasses.h"

#include "platform/Registry.h"

namespace velmora {

void register_tasks_classes(Registry& r) { (void)r; }

}  // namespace velmora
