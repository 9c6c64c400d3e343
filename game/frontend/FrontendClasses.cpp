/*
 * Hands the front end's script classes to the registry it is given, one add_script call per class.
 */
#include "game/frontend/FrontendClasses.h"

#include "game/frontend/AudioSystem1.h"
#include "game/frontend/AudioSystemSet.h"
#include "game/frontend/ImgShow1.h"
#include "game/frontend/Mainmanue.h"
#include "game/frontend/CameraButtons.h"
#include "game/frontend/closingscreen.h"
#include "game/frontend/levellock.h"
#include "game/frontend/mapback.h"
#include "game/frontend/loading.h"
#include "game/frontend/modeselection.h"
#include "game/frontend/splashads.h"
#include "engine/content/Registry.h"

namespace velmora::game {

// A new script class needs its header included above and its own call here, since the type is the
// template argument. Links and CameraViews have no call because they are plain helpers, not
// scripts.
void register_frontend_classes(Registry& r) {
    r.add_script<splashads>();
    r.add_script<loading>();
    r.add_script<ImgShow1>();
    r.add_script<Mainmanue>();
    r.add_script<modeselection>();
    r.add_script<mapback>();
    r.add_script<levellock>();
    r.add_script<closingscreen>();
    r.add_script<AudioSystem1>();
    r.add_script<AudioSystemSet>();
    r.add_script<camchang>();
    r.add_script<camchang1>();
}

}  // namespace velmora::game
