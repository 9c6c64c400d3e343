#pragma once
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A camera. The active enabled camera of highest depth renders.
class Camera : public Component {
public:
    static const char* kind_name() { return "Camera"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Camera>& d);

    float depth = 0;
    float near_clip = 0.3f;
    float fov = 60;
    float far_clip() const { return far_; }
    void set_far_clip(float f);  // traced as "far PATH VALUE"

private:
    float far_ = 1000;
};

}  // namespace velmora
