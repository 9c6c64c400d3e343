/*
 * Turns the engine's live, started and dead notices into the script's own events, and passes
 * sequence calls on to the scheduler with the script as owner. Events run inside the engine's
 * guard, while the awoken and started flags make awake and start() happen once per script.
 */
#include "engine/scene/Script.h"

#include "engine/core/Engine.h"
#include "engine/scene/KindInfo.h"
#include "engine/scene/Object.h"
#include "engine/sequence/Scheduler.h"

namespace velmora {

Script::~Script() {
    // With no current engine there is no scheduler to tell, so both steps are skipped.
    if (Engine* e = Engine::current()) {
        e->scheduler().stop_all(*this);
        if (live()) e->script_live(*this, false);
    }
}

const char* Script::kind() const { return kind_info() ? kind_info()->name.c_str() : "Script"; }

void Script::on_live() {
    Engine& e = Engine::get();
    if (!awoken) {
        awoken = true;
        e.guard(this, [&] { awake(); });
        // awake() may have switched the script off; then on_enable() is not called, and awake()
        // will not run again next time.
        if (!live()) return;
    }
    e.guard(this, [&] { on_enable(); });
    if (live()) e.script_live(*this, true);
}

void Script::on_started() {
    if (started) return;
    // Set before the call, so a nested on_started() cannot run start() twice.
    started = true;
    Engine::get().guard(this, [&] { start(); });
}

void Script::on_dead() {
    Engine& e = Engine::get();
    e.script_live(*this, false);
    e.guard(this, [&] { on_disable(); });
    // Sequences end when the object goes inactive; a disabled script keeps them running.
    if (!object().active_in_hierarchy() || object().destroy_requested()) stop_all_sequences();
}

void Script::start(std::string_view name) {
    const KindInfo* d = kind_info();
    if (!d || !d->sequences.count(name))
        throw ContentFault(kind(), std::string(name), "no sequence of that name");
    start(d->sequences.find(name)->second(*this), std::string(name));
}

void Script::start(Sequence sequence, std::string name) {
    Engine::get().scheduler().start(*this, std::move(sequence), std::move(name));
}

void Script::stop(std::string_view name) { Engine::get().scheduler().stop(*this, name); }

void Script::stop_all_sequences() { Engine::get().scheduler().stop_all(*this); }

int Script::running(std::string_view name) const {
    int n = 0;
    // A run stopped during its own step stays listed until that step ends, but no longer counts.
    for (auto* r : runs())
        if (r->name == name && !r->killed) ++n;
    return n;
}

}  // namespace velmora

namespace velmora {

void Script::sequence_failed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ContentFault& f) {
        Engine::get().report_fault(this, f);
    } catch (const std::exception& e) {
        Engine::get().report_error(this, e);
    }
}

}  // namespace velmora
