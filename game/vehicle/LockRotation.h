#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// Holds its object at the world rotation it had when it first became active, whatever
// its parent does (a sign on a turning balloon).
class LockRotation : public Script {
public:
    static const char* kind_name() { return "LockRotation"; }
    static void describe(ClassBuilder<LockRotation>& d);

    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    using Script::start;
    void start() override;
    void late_update() override;
};

}  // namespace velmora::game
