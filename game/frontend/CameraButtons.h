#pragma once
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"
#include "game/session/Session.h"

namespace velmora::game {

// A camera button of a bus: each press of "Nextmusic" walks the view counter 0, 1, 2, 0;
// view 2 shows the camera carried by the bus (child 5 of its child 2), view 0 the scene
// camera `camchange`, view 1 keeps the view as it is. `Counter` holds the counter, shared
// by every button of the class and outliving scene loads; `Self::bus()` names the bus,
// looked up only when a view is shown.
template <class Self, class Counter>
class CameraButton : public Script, public Counter {
public:
    static void describe(ClassBuilder<Self>& d) {
        d.field("camchange", &Self::camchange);
        d.op("Nextmusic", &Self::Nextmusic).op("cam", &Self::cam);
    }

    Slot camchange;  // the scene camera object of view 0

    void Nextmusic() {
        int& c = Counter::C;
        if (c == 0 || c == 1) ++c;
        else if (c == 2) c = 0;
        cam();
    }
    void cam() {
        if (Counter::C == 2) {
            bus_camera().on();
            camchange.off();
        } else if (Counter::C == 0) {
            camchange.on();
            bus_camera().off();
        }
    }

private:
    static Object& bus_camera() { return Self::bus().child(2).child(5); }
};

// The button of the selected first-mode bus.
class camchang : public CameraButton<camchang, session::camchang> {
public:
    static const char* kind_name() { return "camchang"; }
    static Object& bus() { return session::Gamemanager::instac->selected_bus(); }
};

// The button of the second-mode bus.
class camchang1 : public CameraButton<camchang1, session::camchang1> {
public:
    static const char* kind_name() { return "camchang1"; }
    static Object& bus() { return session::Gamemanager::instac->mode2bus.get(); }
};

}  // namespace velmora::game
