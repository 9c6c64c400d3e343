#include "game/frontend/CameraViews.h"

namespace velmora {

// A counter outside 0 to 2 stays as it is.
void CameraViews::next(int& counter) {
    if (counter == 0 || counter == 1) ++counter;
    else if (counter == 2) counter = 0;
}

}  // namespace velmora
