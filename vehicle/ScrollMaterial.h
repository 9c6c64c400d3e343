#pragma once
#include "platform/MeshRenderer.h"
#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Slot.h"

namespace velmora {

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

}  // namespace velmora
