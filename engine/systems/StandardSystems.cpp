/*
 * Hands the engine four newly made systems, giving up ownership of each. VehicleSystem goes in
 * ahead of PhysicsSystem, so a physics step works with wheel torques and steering set in that same
 * step.
 */
#include "engine/systems/StandardSystems.h"

#include <memory>

#include "engine/systems/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/systems/PhysicsSystem.h"
#include "engine/systems/VehicleSystem.h"
#include "engine/systems/WaypointSystem.h"

namespace velmora {

void add_standard_systems(Engine& engine) {
    engine.add_system(std::make_unique<VehicleSystem>(engine));
    engine.add_system(std::make_unique<PhysicsSystem>(engine));
    engine.add_system(std::make_unique<WaypointSystem>());
    engine.add_system(std::make_unique<AnimationSystem>());
}

}  // namespace velmora
