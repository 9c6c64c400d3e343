/*
 * Registers the field's content names and stores typed text.
 */
#include "engine/ui/InputField.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void InputField::describe(ClassBuilder<InputField>& d) {
    d.field("text", &InputField::text_)
        .field("textComponent", &InputField::text_component)
        .field("placeholder", &InputField::placeholder)
        .field("rect", &InputField::rect);
}

void InputField::type(const std::string& t) {
    text_ = t;
    // The label is optional. Going through set_text traces the change, and a text equal to the
    // label's leaves no trace.
    if (Text* label = text_component.get_or_null()) label->set_text(t);
}

}  // namespace velmora
