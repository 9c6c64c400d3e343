/*
 * Passes one registry to six registration functions in turn, and stores the chosen level in a
 * static of the session code. CommandLine::prepare calls both before a scene is loaded, the level
 * only when one was given.
 */
#include "app/GameClasses.h"

#include "game/ads/AdsClasses.h"
#include "game/bus/BusClasses.h"
#include "game/frontend/FrontendClasses.h"
#include "game/level/LevelClasses.h"
#include "game/session/Session.h"
#include "engine/content/Registry.h"
#include "game/tasks/TasksClasses.h"
#include "game/vehicle/VehicleClasses.h"

namespace velmora {

void register_game_classes(Registry& r) {
    game::register_ads_classes(r);
    game::register_level_classes(r);
    game::register_bus_classes(r);
    game::register_tasks_classes(r);
    game::register_frontend_classes(r);
    game::register_vehicle_classes(r);
}

void set_selected_level(int level) { game::session::Mainmanue::levelno = level; }

}  // namespace velmora
