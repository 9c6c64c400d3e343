/*
 * Adds the front-end script classes to the registry it is given.
 */
#include "frontend/FrontendClasses.h"

#include "frontend/AudioSystem1.h"
#include "frontend/AudioSystemSet.h"
#include "frontend/ImgShow1.h"
#include "frontend/Mainmanue.h"
#include "frontend/camchang.h"
#include "frontend/camchang1.h"
#include "frontend/levellock.h"
#include "frontend/mapback.h"
#include "frontend/loading.h"
#include "frontend/modeselection.h"
#include "frontend/splashads.h"
#include "platform/Registry.h"

namespace velmora {

void register_frontend_classes(Registry& r) {
    // Each call names its class as a template argument, so the class's header has to be included
    // above. A new front-end script needs both an include and a line here.
    r.add_script<splashads>();
    r.add_script<loading>();
    r.add_script<ImgShow1>();
    r.add_script<Mainmanue>();
    r.add_script<modeselection>();
    r.add_script<mapback>();
    r.add_script<levellock>();
    r.add_script<AudioSystem1>();
    r.add_script<AudioSystemSet>();
    r.add_script<camchang>();
    r.add_script<camchang1>();
}

}  // namespace velmora
