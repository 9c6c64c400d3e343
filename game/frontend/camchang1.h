#pragma once
#include "engine/scene/Object.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora {

// The camera button of the second-mode bus: each press walks the view counter 0, 1, 2, 0;
// view 2 shows the camera carried by the bus, view 0 the scene camera, view 1 keeps
// the view as it is. The counter is shared by every camchang1 and outlives scene loads.
class camchang1 : public Script {
public:
    static const char* kind_name() { return "camchang1"; }
    static void describe(ClassBuilder<camchang1>& d);

    static int C;    // view counter, 0, 1 or 2
    Slot camchange;  // the scene camera object of view 0

    void Nextmusic();
    void cam();

private:
    // Child 5 of child 2 of the second-mode bus, through the running level manager.
    static Object& bus_camera();
};

}  // namespace velmora
