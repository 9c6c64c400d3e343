/*
 * Switches between the camera in camchange and one under the selected bus, driven by a static
 * counter.
 */
#include "frontend/camchang.h"

#include "level/Gamemanager.h"
#include "platform/FieldTraits.h"

namespace velmora {

int camchang::C = 0;

void camchang::describe(ClassBuilder<camchang>& d) {
    d.field("camchange", &camchang::camchange);
    d.op("Nextmusic", &camchang::Nextmusic).op("cam", &camchang::cam);
}

// Found by position, so reordering the bus's children picks another object.
Object& camchang::bus_camera() { return Gamemanager::instac->selected_bus().child(2).child(5); }

void camchang::Nextmusic() {
    // C runs 0, 1, 2, 0; at 1 cam() leaves both cameras as they are.
    if (C == 0 || C == 1) ++C;
    else if (C == 2) C = 0;
    cam();
}

void camchang::cam() {
    if (C == 2) {
        bus_camera().on();
        camchange.off();
    } else if (C == 0) {
        camchange.on();
        bus_camera().off();
    }
}

}  // namespace velmora
