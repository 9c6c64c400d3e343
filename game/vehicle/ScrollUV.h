#pragma once
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"

namespace velmora::game {

// Scrolls the main texture of its object's renderer with the time since the game
// started: the offset is (t * scrollSpeed_X, t * scrollSpeed_Y).
class ScrollUV : public Script {
public:
    static const char* kind_name() { return "ScrollUV"; }
    static void describe(ClassBuilder<ScrollUV>& d);

    float scrollSpeed_X = 0.5f;
    float scrollSpeed_Y = 0.5f;

    void update() override;
};

}  // namespace velmora::game
