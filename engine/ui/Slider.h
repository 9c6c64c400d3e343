#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "engine/content/ButtonAction.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A slider. Its first touch runs `onPress` (the volume panel picks the live slider
// that way); value changes are traced as "slider PATH VALUE".
class Slider : public Component {
public:
    static const char* kind_name() { return "Slider"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Slider>& d);

    float value() const { return value_; }
    void set_value(float v);  // clamped to [min, max]; NaN is ignored
    float min = 0, max = 1;
    std::vector<ButtonAction> on_press;
    glm::vec4 rect{0.0f, 0.0f, 300.0f, 32.0f};
    // The player touches the slider and moves it to v.
    void slide(float v);

private:
    float value_ = 1;
};

}  // namespace velmora
