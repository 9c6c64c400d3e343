/*
 * Drives the engine through a script by choosing how far the clock moves in each frame and
 * carrying out the commands that have fallen due. run_until() picks the target time and hands
 * frame_to() a callback that passes due commands to execute(). That turns a command into an input
 * change, a component call or a collider event, and reports what it cannot do through fail().
 * next_ only moves forward, so a later run_until() goes on where the last one stopped.
 */
#include "engine/runner/Runner.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "engine/ui/Button.h"
#include "engine/components/Collider.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Scheduler.h"
#include "engine/services/Device.h"
#include "engine/services/Input.h"

namespace velmora {

Runner::Runner(Engine& engine, RunnerScript script) : engine_(engine), script_(std::move(script)) {}

void Runner::run_until(double until, double step) {
    // All in whole clock ticks: a command, a due step and the end tie exactly whatever
    // the step, so the same script gives the same run at any step.
    const Ticks end = to_ticks(until);
    // A step that rounds to zero ticks would leave the target at now and the loop would never
    // reach the end, so a frame moves at least one tick.
    const Ticks dt = std::max<Ticks>(1, to_ticks(step));
    const auto& commands = script_.commands;
    auto command_due = [&] { return next_ < commands.size() && to_ticks(commands[next_].time) <= engine_.clock().ticks(); };
    auto run_commands = [&] {
        while (command_due()) execute(commands[next_++]);
    };
    while (!engine_.device().quit_requested()) {
        const Ticks now = engine_.clock().ticks();
        const bool command_now = command_due();
        // With an end of 2.0 and commands at 2.0 and 2.5, the loop does not break here before the
        // first has run, and leaves the second to a later call.
        if (now >= end && !command_now) break;
        Ticks target = now + dt;
        if (command_now) {
            target = now;  // a frame of no length carries the commands due at this moment
        } else {
            // With now 0.20, a step of 0.10, a sequence step due at 0.27 and a command at 0.25,
            // the frame ends at 0.25. A sequence step due at now or earlier sets no limit, as it
            // would hold the clock still.
            if (auto due = engine_.scheduler().next_due(); due && *due > now) target = std::min(target, *due);
            if (next_ < commands.size()) target = std::min(target, to_ticks(commands[next_].time));
        }
        target = std::min(target, end);
        engine_.frame_to(target, run_commands);
    }
}

bool Runner::fail(const RunnerCommand& c, const std::string& cause) {
    ++failed_;
    std::string where = (script_.file.empty() ? std::string("script") : script_.file) + ":" + std::to_string(c.line);
    engine_.trace().emit("fault runner " + where + ": " + cause);
    std::cerr << "velmora-sim: " << where << ": " << cause << std::endl;
    return false;
}

// Returns the first collider whose trigger flag matches the preference, else the first collider at
// all, else null. On an object with a solid collider and then a trigger, prefer_trigger gives the
// second.
static Collider* first_collider(Object& o, bool prefer_trigger) {
    Collider* any = nullptr;
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get())) {
            if (!any) any = col;
            if (prefer_trigger == col->trigger) return col;
        }
    return any;
}

// Reads arguments by position without checking their number, which parse() has done for each verb.
// axis and key come before the lookup because their first word is a name, not an object path.
bool Runner::execute(const RunnerCommand& c) {
    auto obj = [&](const std::string& path) -> Object* { return engine_.scenes().find(path); };
    const auto& a = c.args;
    if (c.verb == "axis") {
        engine_.input().set_axis(a[0], std::strtof(a[1].c_str(), nullptr));
        return true;
    }
    if (c.verb == "key") {
        engine_.input().key_down_now(a[0]);
        return true;
    }
    Object* o = obj(a[0]);
    if (!o) return fail(c, "no object at \"" + a[0] + "\"");
    if (c.verb == "press") {
        auto* b = o->find<Button>();
        if (!b) return fail(c, "\"" + a[0] + "\" carries no Button");
        // A player can only press what is on screen.
        if (!b->shown()) return fail(c, "the button at \"" + a[0] + "\" is not shown");
        b->click();
        return true;
    }
    if (c.verb == "slide") {
        auto* s = o->find<Slider>();
        if (!s) return fail(c, "\"" + a[0] + "\" carries no Slider");
        s->slide(std::strtof(a[1].c_str(), nullptr));
        return true;
    }
    if (c.verb == "type") {
        auto* f = o->find<InputField>();
        if (!f) return fail(c, "\"" + a[0] + "\" carries no InputField");
        f->type(c.rest);
        return true;
    }
    if (c.verb == "call") {
        // "Door.open" splits into "Door" and "open"; parse() has made sure there is a dot. If
        // several components share the class, the last one is used.
        auto dot = a[1].find('.');
        std::string cls = a[1].substr(0, dot), op = a[1].substr(dot + 1);
        Component* target = nullptr;
        for (auto& comp : o->components())
            if (comp->desc() && comp->desc()->name == cls) target = comp.get();
        if (!target) return fail(c, "\"" + a[0] + "\" carries no " + cls);
        const OpDesc* d = target->desc()->op(op);
        if (!d) return fail(c, cls + " has no operation \"" + op + "\"");
        OpArg arg;
        try {
            arg = parse_op_arg(d->arg, a.size() > 2 ? a[2] : std::string());
        } catch (const std::exception& e) {
            return fail(c, op + " " + e.what());
        }
        engine_.guard(target, [&] { call_operation(*target, *target->desc(), op, arg); });
        return true;
    }
    // enter / exit / hit: the second path is the collider that moves.
    Object* other = obj(a[1]);
    if (!other) return fail(c, "no object at \"" + a[1] + "\"");
    // enter and exit prefer a trigger as the zone, hit a solid collider; the mover is sought as a
    // solid one. A pair that is not live counts as carried out, not as failed.
    Collider* zone = first_collider(*o, c.verb != "hit");
    Collider* mover = first_collider(*other, false);
    if (!zone) return fail(c, "\"" + a[0] + "\" carries no collider");
    if (!mover) return fail(c, "\"" + a[1] + "\" carries no collider");
    // Disabled or inactive colliders take part in no events.
    if (!zone->live() || !mover->live()) return true;
    if (c.verb == "hit") engine_.dispatch_collision(*zone, *mover);
    else engine_.dispatch_trigger(*zone, *mover, c.verb == "enter");
    return true;
}

}  // namespace velmora
