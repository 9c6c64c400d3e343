/*
 * Ties the loadWayPoints member to the field name used in scene data.
 */
#include "game/session/Player.h"

#include "engine/content/FieldTraits.h"

namespace velmora::game {

void Player::describe(ClassBuilder<Player>& d) { d.field("loadWayPoints", &Player::loadWayPoints); }

}  // namespace velmora::game
