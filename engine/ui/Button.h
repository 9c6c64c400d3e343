#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/content/ButtonAction.h"
#include "engine/scene/Component.h"
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"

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
    // When set, the button is on screen only while one of these objects is in the world
    // too (an engine button that belongs with the panels that tell the player to press it).
    SlotArray show_with;
    // A choice among buttons (a control scheme): shown as the chosen one while the stored
    // integer `chosen_setting` equals `chosen_value` (a missing key reads 0); the window
    // draws it so.
    std::string chosen_setting;
    int chosen_value = 0;
    void click() const { run_button_actions(on_click); }
    // Live, and with one of `show_with` in the world if it names any.
    bool shown() const;
    // The same, for a button that is in the world but switched off (drawn greyed).
    bool goes_with_shown_object() const;
};

}  // namespace velmora
