// The runner presses a button only while it is on screen, as a player would.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "support/TestGame.h"

using namespace velmora;
using velmora::test::TestGame;

// The scripted run tries each kind of refusal: btn is enabled but sits under an inactive panel,
// while off is active but its Button is disabled.
TEST(RunnerPress, AHiddenOrDisabledButtonCannotBePressed) {
    TestGame g;
    g.load_text(R"({"format": "velmora-scene/1", "name": "PressScene", "objects": [
        {"name": "target", "active": false},
        {"name": "panel", "active": false, "children": [
            {"name": "btn", "components": [{"type": "Button", "onClick": [{"target": "target", "setActive": true}]}]}]},
        {"name": "off", "components": [{"type": "Button", "enabled": false,
                                        "onClick": [{"target": "target", "setActive": true}]}]}]})");
    g.script("1 press panel/btn\n2 press off\n");
    g.run_until(3);
    EXPECT_FALSE(g.self_on("target"));
    // Two faults prove that both presses were tried and refused; a script that never ran would
    // also leave target off.
    EXPECT_EQ(g.trace().events_with_prefix("fault runner").size(), 2u);
    // Switching on the parent is enough, since btn itself was never inactive.
    g.obj("panel").on();
    g.do_("press panel/btn");
    EXPECT_TRUE(g.self_on("target"));
}
