/*
 * Advances a shared view counter and hands it to `CameraViews` along with the scene camera and a
 * function that finds the bus camera.
 */
#include "game/frontend/camchang.h"

#include "game/frontend/CameraViews.h"
#include "game/level/Gamemanager.h"
#include "engine/content/FieldTraits.h"

namespace velmora {

int camchang::C = 0;

void camchang::describe(ClassBuilder<camchang>& d) {
    d.field("camchange", &camchang::camchange);
    d.op("Nextmusic", &camchang::Nextmusic).op("cam", &camchang::cam);
}

Object& camchang::bus_camera() { return Gamemanager::instac->selected_bus().child(2).child(5); }

// The counter moves before `cam` applies it; `cam` alone applies the current view again.
void camchang::Nextmusic() {
    CameraViews::next(C);
    cam();
}

void camchang::cam() { CameraViews::show(C, camchange, bus_camera); }

}  // namespace velmora
