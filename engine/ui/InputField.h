#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/ui/Text.h"

namespace velmora {

// A text entry field. What the player types goes into `text` and into the label
// `textComponent` (the label game code reads); `placeholder` is shown while empty.
class InputField : public Component {
public:
    static const char* kind_name() { return "InputField"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<InputField>& d);

    const std::string& text() const { return text_; }
    void type(const std::string& t);
    Ref<Text> text_component;
    Ref<Text> placeholder;
    glm::vec4 rect{0.0f, 0.0f, 300.0f, 40.0f};

private:
    std::string text_;
};

}  // namespace velmora
