#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/content/ButtonAction.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A button of the interface; a click runs its actions in order.
class Button : public Component {
public:
    static const char* kind_name() { return "Button"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Button>& d);

    std::vector<ButtonAction> on_click;
    glm::vec4 rect{0.0f, 0.0f, 160.0f, 48.0f};
    std::string label;
    void click() const { run_button_actions(on_click); }
};

}  // namespace velmora
