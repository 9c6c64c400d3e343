#include "game/level/Player.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void Player::describe(ClassBuilder<Player>& d) { d.field("loadWayPoints", &Player::loadWayPoints); }

}  // namespace velmora
