#pragma once
#include "engine/components/MeshRenderer.h"
#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "engine/content/Slot.h"

namespace velmora::game {

// Scrolls "_MainTex" of its renderer sideways with the time since the game started.
class ScrollMaterial : public Script {
public:
    static const char* kind_name() { return "ScrollMaterial"; }
    static void describe(ClassBuilder<ScrollMaterial>& d);

    float scrollSpeed = 0;
    Ref<MeshRenderer> rend;  // the object's own renderer, found at start

    using Script::start;
    void start() override;
    void update() override;
};

}  // namespace velmora::game
