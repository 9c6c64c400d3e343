#pragma once
#include <cstddef>

#include "engine/components/Rigidbody.h"
#include "engine/content/Slot.h"
#include "engine/scene/Object.h"
#include "game/session/Session.h"

// Small helpers the level manager's files share (Gamemanager*.cpp).
namespace velmora::game::level {

inline AdFacade& ads() { return session::CallAds::instance.get(); }

inline void drag(Object& o, float d) { o.get<Rigidbody>().set_drag(d); }

// Position, then rotation, as two moves: the trace shows both.
inline void copy_pose(const Object& from, Object& to) {
    to.set_position(from.position());
    to.set_rotation(from.rotation());
}

inline void all_off(const SlotArray& a) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k].off();
}

}  // namespace velmora::game::level
