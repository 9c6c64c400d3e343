/*
 * Hands the engine ownership of its vehicle, physics, waypoint and animation systems, added in
 * that order; the first two are constructed with the engine itself.
 */
#include "platform/StandardSystems.h"

#include <memory>

#include "platform/AnimationSystem.h"
#include "platform/Engine.h"
#include "platform/PhysicsSystem.h"
#include "platform/VehicleSystem.h"
#include "platform/WaypointSystem.h"

namespace velmora {

void add_standard_systems(Engine& engine) {
    engine.add_system(std::make_unique<VehicleSystem>(engine));
    engine.add_system(std::make_unique<PhysicsSystem>(engine));
    engine.add_system(std::make_unique<WaypointSystem>());
    engine.add_system(std::make_unique<AnimationSystem>());
}

}  // namespace velmora
