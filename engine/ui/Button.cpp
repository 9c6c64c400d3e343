/*
 * Registers the button's content fields and works out whether it belongs on screen.
 */
#include "engine/ui/Button.h"

#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora {

void Button::describe(ClassBuilder<Button>& d) {
    d.field("onClick", &Button::on_click)
        .field("rect", &Button::rect)
        .field("label", &Button::label)
        .field("showWith", &Button::show_with)
        .field("chosenSetting", &Button::chosen_setting)
        .field("chosenValue", &Button::chosen_value);
}

bool Button::goes_with_shown_object() const {
    if (show_with.empty()) return true;
    // One active object is enough. Empty slots are passed over, so a list holding only empty slots
    // hides the button, while a list of size zero shows it.
    for (std::size_t i = 0; i < show_with.size(); ++i)
        if (const Object* o = show_with.get_or_null(i); o && o->active_in_hierarchy()) return true;
    return false;
}

bool Button::shown() const { return live() && goes_with_shown_object(); }

}  // namespace velmora
