#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Format.h"

namespace velmora {

void Slider::describe(ClassBuilder<Slider>& d) {
    d.field("value", &Slider::value_)
        .field("min", &Slider::min)
        .field("max", &Slider::max)
        .field("onPress", &Slider::on_press)
        .field("rect", &Slider::rect);
}

void Slider::set_value(float v) {
    // NaN passes std::clamp untouched; a slider never takes it (nor a range upside down).
    if (std::isnan(v) || !(min <= max)) return;
    v = std::clamp(v, min, max);
    if (v == value_) return;
    value_ = v;
    Engine::get().trace().emit("slider " + object().path() + " " + num(v));
}

void Slider::slide(float v) {
    run_button_actions(on_press);
    set_value(v);
}

}  // namespace velmora
