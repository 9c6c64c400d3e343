/*
 * Binds a text component's fields and traces changes to its string; setting the same text again,
 * even every frame, adds nothing to the trace.
 */
#include "platform/Text.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"
#include "platform/Trace.h"

namespace velmora {

void Text::describe(ClassBuilder<Text>& d) {
    d.field("text", &Text::text_).field("rect", &Text::rect).field("color", &Text::color).field("size", &Text::size);
}

void Text::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Engine::get().trace().emit("text " + object().path() + " " + Trace::quote(t));
}

}  // namespace velmora
