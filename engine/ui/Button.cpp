#include "engine/ui/Button.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void Button::describe(ClassBuilder<Button>& d) {
    d.field("onClick", &Button::on_click).field("rect", &Button::rect).field("label", &Button::label);
}

}  // namespace velmora
