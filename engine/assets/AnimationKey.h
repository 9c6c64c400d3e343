#pragma once
#include <cmath>
#include <glm/vec3.hpp>

namespace velmora {

template <class R> class RecordBuilder;

// One key of an animator's clip: at `time` seconds the object stands at `position` and
// `rotation` (Euler degrees), both local to its parent. A key may leave either out; the
// clip then blends that channel between the keys that have it.
struct AnimationKey {
    float time = 0;
    glm::vec3 position{NAN};
    glm::vec3 rotation{NAN};

    bool has_position() const { return !std::isnan(position.x); }
    bool has_rotation() const { return !std::isnan(rotation.x); }
    static void describe(RecordBuilder<AnimationKey>& d);
};

}  // namespace velmora
