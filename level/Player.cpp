/*
 * Binds Player's only field, its waypoint slots, to a name.
 */
#include "level/Player.h"

#include "platform/FieldTraits.h"

namespace velmora {

void Player::describe(ClassBuilder<Player>& d) { d.field("loadWayPoints", &Player::loadWayPoints); }

}  // namespace velmora
