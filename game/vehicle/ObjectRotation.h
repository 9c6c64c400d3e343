#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// Turns its object about each chosen local axis at `speed` degrees per second: x, then
// y, then z, as separate successive turns every frame.
class ObjectRotation : public Script {
public:
    static const char* kind_name() { return "ObjectRotation"; }
    static void describe(ClassBuilder<ObjectRotation>& d);

    float speed = 0;
    bool x = false, y = false, z = false;

    void update() override;
};

}  // namespace velmora::game
