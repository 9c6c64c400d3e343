/*
 * Registers a label's content fields and traces text changes made through set_text.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/content/FieldTraits.h"
#include "engine/core/Trace.h"

namespace velmora {

void Text::describe(ClassBuilder<Text>& d) {
    d.field("text", &Text::text_).field("rect", &Text::rect).field("color", &Text::color).field("size", &Text::size)
        .field("centred", &Text::centred);
}

void Text::set_text(const std::string& t) {
    // An equal text returns early, so a caller may set the label every frame without flooding the
    // trace.
    if (t == text_) return;
    text_ = t;
    Engine::get().trace().emit("text " + object().path() + " " + Trace::quote(t));
}

}  // namespace velmora
