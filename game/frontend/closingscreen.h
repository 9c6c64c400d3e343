#pragma once
#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/scene/Script.h"
#include "engine/ui/Text.h"

namespace velmora::game {

// Sits on the level-complete panel of the driving scene. After the last level of a line
// (level index 4, the city line's, and 11, the hill line's) the panel shows the closing
// screen instead of its plain buttons: the line's name as a title, a word of
// congratulation and the line's totals (levels finished and stars earned, from the stored
// results), with a way back to the menu. After any other level it shows the plain buttons.
class closingscreen : public Script {
public:
    static const char* kind_name() { return "closingscreen"; }
    static void describe(ClassBuilder<closingscreen>& d);

    Slot plain;   // the panel's buttons after any other level
    Slot screen;  // the closing screen
    Ref<Text> title, message, totals;

    void on_enable() override;
};

}  // namespace velmora::game
