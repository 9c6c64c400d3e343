/*
 * Builds one snapshot of the drive from the run's counters, the active vehicle and a single pass
 * over the live objects. The pass splits objectives into reached ones, which count towards the
 * passengers, and open ones, which compete to be the next goal. Nothing is kept between calls.
 */
#include "engine/systems/HudState.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/components/BoxCollider.h"
#include "engine/components/Rigidbody.h"
#include "engine/core/Engine.h"
#include "engine/scene/LiveObjects.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/systems/VehicleController.h"
#include "engine/systems/VehicleControls.h"
#include "engine/ui/Objective.h"
#include "engine/ui/Text.h"

namespace velmora {

HudState HudState::read(Engine& engine) {
    HudState h;
    h.seconds = engine.vehicles().run().seconds;
    h.hits = engine.vehicles().run().hits;
    VehicleController* bus = engine.vehicles().active();
    h.shown = bus && bus->takes_input();
    const Object* base = nullptr;
    if (bus) {
        const EngineState& e = bus->engine_state();
        h.speed_kmh = std::abs(bus->speed_kmh);
        h.gear = e.gear;
        h.rpm = e.rpm;
        base = bus->body() ? &bus->body()->object() : &bus->object();
    }
    const Objective* best = nullptr;
    float best_distance = std::numeric_limits<float>::max();
    int boarded = 0;
    bool dropped = false, has_stops = false;
    // The level's number is set by the level flow on a text kept out of sight: a root.
    if (Scene* scene = engine.scenes().current())
        for (auto& root : scene->roots())
            if (root->tag() == "LevelNumber")
                if (auto* t = root->find<Text>()) h.level = t->text();
    for_each_live_object(engine, [&](Object& o) {
        auto* goal = o.find<Objective>();
        if (!goal || !goal->live()) return;
        has_stops |= goal->passengers != 0;
        // Added before the reached test, so par does not shrink as stops are done: three stops
        // give 120 + 3 * 40 = 240 s.
        if (goal->passengers != 0) h.par_seconds += 40;
        const auto* zone = o.find<BoxCollider>();
        // A switched-off box marks the objective as reached; one without a BoxCollider stays open.
        if (zone && !zone->enabled()) {  // reached
            if (goal->passengers > 0) boarded += goal->passengers;
            if (goal->passengers < 0) dropped = true;
            return;
        }
        const float d = base ? glm::length(o.position() - base->position()) : 0.0f;
        // A lower order wins whatever the distance. Without a vehicle all distances are 0, so
        // among equals the first one met stays.
        if (!best || goal->order < best->order || (goal->order == best->order && d < best_distance)) {
            best = goal;
            best_distance = d;
        }
    });
    // One reached stop with negative passengers empties the bus, while carried keeps the full sum.
    if (has_stops) h.passengers = dropped ? 0 : boarded;
    h.carried = boarded;
    if (best) {
        h.distance_m = best_distance;
        h.objective = !best->near_text.empty() && best_distance <= best->near ? best->near_text : best->text;
        if (base) {
            glm::vec3 to = best->object().position() - base->position();
            const glm::vec3 fwd = base->forward();
            const glm::vec3 right = glm::cross(fwd, glm::vec3(0, 1, 0));  // +X is the bus's left
            to.y = 0;
            // Facing +Z, right is (-1, 0, 0), so an objective towards -X gives atan2(positive, 0),
            // which is +90 degrees.
            h.bearing_deg = float(std::atan2(glm::dot(to, right), glm::dot(to, fwd)) * 180.0 / 3.14159265358979);
        }
    }
    return h;
}

}  // namespace velmora
