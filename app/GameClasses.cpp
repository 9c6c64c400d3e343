#include "app/GameClasses.h"

#include "game/ads/AdsClasses.h"
#include "game/bus/BusClasses.h"
#include "game/frontend/FrontendClasses.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/LevelClasses.h"
#include "engine/content/Registry.h"
#include "game/tasks/TasksClasses.h"
#include "game/vehicle/VehicleClasses.h"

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
