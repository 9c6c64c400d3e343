/*
 * Moves an object along a list of points at constant speed, turning it to face its way. Each
 * advance spends a distance budget of speed times dt, and next_point carries the progress from one
 * call to the next. Without loop, finished is set at the end and later calls do nothing.
 */
#include "engine/systems/WaypointMover.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

void WaypointMover::describe(ClassBuilder<WaypointMover>& d) {
    d.field("path", &WaypointMover::path).field("speed", &WaypointMover::speed).field("loop", &WaypointMover::loop);
}

void WaypointMover::advance(double dt) {
    // Written as negated comparisons so that a NaN speed or time step is turned away too.
    if (finished || path.empty() || !(speed > 0.0f) || !(dt > 0.0)) return;
    Object& o = object();
    glm::vec3 pos = o.position();
    glm::vec3 heading(0.0f);
    float budget = float(speed * dt);
    // Each point is visited at most once per frame, so a path whose points all sit on
    // one spot cannot spin the loop.
    for (std::size_t visits = 0; budget > 0.0f && visits <= path.size(); ++visits) {
        if (next_point >= path.size()) {
            if (!loop) {
                finished = true;
                break;
            }
            next_point = 0;
        }
        Object* target = path.get_or_null(next_point);
        if (!target) {
            ++next_point;
            continue;
        }
        const glm::vec3 to = target->position() - pos;
        const float dist = glm::length(to);
        // On top of a point there is no direction to take, so the previous heading stays and a
        // division by zero is avoided.
        if (dist > 1e-6f) heading = to / dist;
        if (dist <= budget) {
            pos = target->position();
            // The rest carries on to the next point: with 0.5 to spend and a point 0.2 away, 0.3
            // is left.
            budget -= dist;
            ++next_point;
            if (next_point >= path.size() && !loop) finished = true;
            if (finished) break;
        } else {
            pos += heading * budget;
            budget = 0.0f;
        }
    }
    o.set_world_position(pos);
    // Only the yaw is set, so slopes do not tilt the object. A purely vertical move or none at all
    // keeps the old rotation.
    if (heading.x * heading.x + heading.z * heading.z > 1e-10f)
        o.set_world_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)));
}

void WaypointMover::on_live() { Engine::get().notify_live(*this, true); }
void WaypointMover::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
