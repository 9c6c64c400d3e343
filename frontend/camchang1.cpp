/*
 * Switches between the camera in camchange and one under mode2bus, with a counter separate from
 * camchang's.
 */
#include "frontend/camchang1.h"

#include "level/Gamemanager.h"
#include "platform/FieldTraits.h"

namespace velmora {

int camchang1::C = 0;

void camchang1::describe(ClassBuilder<camchang1>& d) {
    d.field("camchange", &camchang1::camchange);
    d.op("Nextmusic", &camchang1::Nextmusic).op("cam", &camchang1::cam);
}

Object& camchang1::bus_camera() { return Gamemanager::instac->mode2bus.get().child(2).child(5); }

void camchang1::Nextmusic() {
    if (C == 0 || C == 1) ++C;
    else if (C == 2) C = 0;
    cam();
}

// In both branches the new camera goes on before the old one goes off, so the switch has no moment
// with both off.
void camchang1::cam() {
    if (C == 2) {
        bus_camera().on();
        camchange.off();
    } else if (C == 0) {
        camchange.on();
        bus_camera().off();
    }
}

}  // namespace velmora
