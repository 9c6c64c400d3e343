/*
 * Runs the same two-step view change as `camchang`, but on a counter of its own and with the
 * camera carried by `mode2bus`.
 */
#include "game/frontend/camchang1.h"

#include "game/frontend/CameraViews.h"
#include "game/level/Gamemanager.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

int camchang1::C = 0;

void camchang1::describe(ClassBuilder<camchang1>& d) {
    d.field("camchange", &camchang1::camchange);
    d.op("Nextmusic", &camchang1::Nextmusic).op("cam", &camchang1::cam);
}

Object& camchang1::bus_camera() { return Gamemanager::instac->mode2bus.get().child(2).child(5); }

// Advancing first makes `cam` apply the new view, not the one just left.
void camchang1::Nextmusic() {
    CameraViews::next(C);
    cam();
}

void camchang1::cam() { CameraViews::show(C, camchange, bus_camera); }

}  // namespace velmora
