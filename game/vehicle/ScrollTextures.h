#pragma once
#include "engine/components/MeshRenderer.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// Scrolls "_MainTex" of its renderer sideways by integrating the frame time; it scrolls
// ten times slower than ScrollMaterial for the same speed, and keeps its offset while
// the object is off.
class ScrollTextures : public Script {
public:
    static const char* kind_name() { return "ScrollTextures"; }
    static void describe(ClassBuilder<ScrollTextures>& d);

    float scrollSpeed = 0;
    float offset = 0;        // accumulated offset
    Ref<MeshRenderer> mesh;  // the object's own renderer, found at start

    using Script::start;
    void start() override;
    void update() override;
};

}  // namespace velmora::game
