/*
 * Puts the chosen level into one static and sets the others back to zero, false or no instance,
 * because static members outlive a single engine within the process.
 */
#include "support/LevelStatics.h"

#include "game/ads/CallAds.h"
#include "game/frontend/Mainmanue.h"
#include "game/level/Gamemanager.h"

using namespace velmora::game;

namespace velmora::test {

void reset_level_statics(int levelno) {
    Mainmanue::levelno = levelno;
    Mainmanue::i = 0;
    Mainmanue::controls = 0;
    Gamemanager::instac.set(nullptr);
    Gamemanager::P = 0;
    Gamemanager::P2 = 0;
    Gamemanager::modepanel1 = false;
    Gamemanager::profile = false;
    CallAds::instance.set(nullptr);
}

}  // namespace velmora::test
