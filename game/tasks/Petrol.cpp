/*
 * Walks a passenger along a list of waypoints. Each frame late_update turns towards the current
 * waypoint and steps forward, while the trigger callbacks decide when that waypoint counts as
 * reached and move the index on. After the last one the walk either starts again or ends through
 * FinalPointReached. CurrentWpNumber, WpReached and endMovement are the state shared between the
 * two sides.
 */
#include "game/tasks/Petrol.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "game/session/Session.h"
#include "game/session/Player.h"
#include "engine/components/Animator.h"
#include "engine/components/Collider.h"
#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/systems/WaypointMover.h"

namespace velmora::game {

void Petrol::describe(ClassBuilder<Petrol>& d) {
    d.field("MovementSpeed", &Petrol::MovementSpeed)
        .field("TurningSpeed", &Petrol::TurningSpeed)
        .field("loop", &Petrol::loop)
        .field("destroy", &Petrol::destroy)
        .field("busPassenger", &Petrol::busPassenger)
        .field("PassengerWayPoints", &Petrol::PassengerWayPoints)
        .field("CurrentWpNumber", &Petrol::CurrentWpNumber)
        .field("WpReached", &Petrol::WpReached)
        .field("endMovement", &Petrol::endMovement);
    // Registers the name under which trigger_enter starts this sequence.
    d.sequence("FinalPointReached", &Petrol::FinalPointReached);
}

void Petrol::start() {
    object().get<Animator>().set_bool("walk", true);
    if (busPassenger) {
        // Boarding passengers walk the path into the selected bus, in both modes.
        Object& bus = session::Gamemanager::instac->selected_bus();
        if (Player* p = bus.find<Player>()) {
            // The assignment copies the bus's meta along with its waypoints, so this field's own
            // meta is saved and put back.
            SlotMeta mine = PassengerWayPoints.meta;
            PassengerWayPoints = p->loadWayPoints;
            PassengerWayPoints.meta = mine;
        }
    }
    // Overrides any index set in the scene data: the walk begins at the first waypoint.
    CurrentWpNumber = 0;
}

// Turn a fraction of the way towards the waypoint on the ground plane, then step forward.
void Petrol::late_update() {
    if (endMovement) return;
    if (CurrentWpNumber < 0) return;
    Object* wp = PassengerWayPoints.get_or_null(std::size_t(CurrentWpNumber));
    if (!wp) return;  // no waypoint there: stay put

    Object& self = object();
    const float dt = float(Engine::get().clock().delta_time());
    const glm::vec3 target = wp->position();
    const glm::vec3 here = self.position();
    const glm::vec3 flat(target.x - here.x, 0.0f, target.z - here.z);

    glm::quat now = self.rotation();
    glm::quat wanted = now;  // standing on the waypoint: keep the facing
    // The threshold is a squared length, so it means a distance of about 0.000001; normalizing a
    // zero vector would give NaN.
    if (glm::dot(flat, flat) > 1e-12f) wanted = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, but blending towards the wrong one
    // would turn the long way.
    if (glm::dot(now, wanted) < 0.0f) wanted = -wanted;  // the short way round
    // With dt 0.02 and TurningSpeed 5, t is 0.1, a tenth of the blend; the clamp stops a long
    // frame from overshooting.
    const float t = std::clamp(dt * TurningSpeed, 0.0f, 1.0f);
    glm::quat turned = glm::normalize(now * (1.0f - t) + wanted * t);
    self.set_world_rotation(turned);
    // Steps along the new facing, not straight at the waypoint, so a low TurningSpeed gives wide
    // curves.
    self.set_world_position(here + (turned * glm::vec3(0, 0, 1)) * (dt * MovementSpeed));
}

void Petrol::trigger_enter(Collider& other) {
    // WpReached makes one contact count once; trigger_exit clears it when the passenger leaves the
    // "Ways" collider.
    if (other.object().tag() != "Ways" || WpReached) return;
    WpReached = true;
    // Widened so that the + 1 cannot overflow and the comparison stays signed. With 3 waypoints,
    // index 1 moves on to 2, and at 2 the test 3 < 3 fails, which ends the path.
    if (static_cast<long long>(CurrentWpNumber) + 1 < static_cast<long long>(PassengerWayPoints.size())) {
        ++CurrentWpNumber;
        return;
    }
    if (loop) {
        CurrentWpNumber = 0;
    } else {
        endMovement = true;
        start("FinalPointReached");
    }
    object().get<WaypointMover>().enable();
}

void Petrol::trigger_exit(Collider& other) {
    if (other.object().tag() == "Ways" && WpReached) WpReached = false;
}

Sequence Petrol::FinalPointReached() {
    if (destroy) {
        co_await next_frame();
        object().get<Animator>().set_bool("walk", false);
        object().destroy();
    } else {
        object().get<Animator>().set_bool("walk", false);
    }
}

}  // namespace velmora::game
