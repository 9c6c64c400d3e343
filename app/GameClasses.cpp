#include "app/GameClasses.h"

#include "ads/AdsClasses.h"
#include "bus/BusClasses.h"
#include "frontend/FrontendClasses.h"
#include "frontend/Mainmanue.h"
#include "level/LevelClasses.h"
#include "platform/Registry.h"
#include "tasks/TasksClasses.h"
#include "vehicle/VehicleClasses.h"

namespace velmora {

void register_game_classes(Registry& r) {
    register_ads_classes(r);
    register_level_classes(r);
    register_bus_classes(r);
    register_tasks_classes(r);
    register_frontend_classes(r);
    register_vehicle_classes(r);
}

void set_selected_level(int level) { Mainmanue::levelno = level; }

}  // namespace velmora
