/*
 * Registers the mover's three editable fields and tells the engine when it goes live or dead; its
 * progress fields stay out of the description.
 */
#include "platform/WaypointMover.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

void WaypointMover::describe(ClassBuilder<WaypointMover>& d) {
    d.field("path", &WaypointMover::path).field("speed", &WaypointMover::speed).field("loop", &WaypointMover::loop);
}

void WaypointMover::on_live() { Engine::get().notify_live(*this, true); }
void WaypointMover::on_dead() { Engine::get().notify_live(*this, false); }

}  // namespace velmora
