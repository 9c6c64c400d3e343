/*
 * Carries out actions that were resolved at load time, checking target and script again because
 * either may have gone since.
 */
#include "engine/content/ButtonAction.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace velmora {

void run_button_actions(const std::vector<ButtonAction>& actions) {
    Engine& e = Engine::get();
    for (const auto& a : actions) {
        Object* target = a.target.get();
        if (!target) {
            e.report_fault(nullptr, ContentFault("Button", a.target_path, "the target object is gone"));
            continue;
        }
        // Asks whether a value is held, not what it is: an optional holding false still counts and
        // switches the target off.
        if (a.set_active) {
            target->set_active(*a.set_active);
            continue;
        }
        // With several scripts of the class on the target, the last one is called.
        Component* script = nullptr;
        for (auto& c : target->components())
            if (c->desc() == a.cls) script = c.get();
        if (!script) {
            e.report_fault(nullptr, ContentFault("Button", a.target_path, "carries no " + a.cls->name));
            continue;
        }
        e.guard(script, [&] { call_operation(*script, *a.cls, a.op, a.arg); });
    }
}

}  // namespace velmora
