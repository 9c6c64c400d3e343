#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// Turns its object about its own vertical axis at `speed` degrees per second.
class Rotateballoon : public Script {
public:
    static const char* kind_name() { return "Rotateballoon"; }
    static void describe(ClassBuilder<Rotateballoon>& d);

    float speed = 0;

    void update() override;
};

}  // namespace velmora::game
