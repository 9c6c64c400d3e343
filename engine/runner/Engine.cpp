/*
 * Owns the services, systems and scenes, and drives them frame by frame. A frame advances the
 * clock, then runs input, fixed steps, script and system updates, due sequences and late updates,
 * and ends with the queued removals, destructions and scene changes. Activation changes pass
 * through go_live and go_dead, while script_live maintains the lists of scripts that the frame
 * walks. Those lists may get holes at any moment but are compacted only at the end of a frame,
 * which keeps a running walk valid.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "engine/systems/BuiltinKinds.h"
#include "engine/components/Collider.h"
#include "engine/components/Collision.h"
#include "engine/core/ContentFault.h"
#include "engine/scene/Object.h"
#include "engine/components/Rigidbody.h"
#include "engine/scene/Script.h"
#include "engine/content/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "engine/sequence/Scheduler.h"
#include "engine/services/AdService.h"
#include "engine/services/Device.h"
#include "engine/services/Input.h"
#include "engine/services/Settings.h"
#include "engine/components/Rendering.h"
#include "engine/systems/VehicleControls.h"
#include "engine/systems/StandardSystems.h"

namespace velmora {

Engine* Engine::current_ = nullptr;

static std::filesystem::path data_dir_of(const Engine::Options& o) {
    return o.data_dir.empty() ? Settings::default_dir() : o.data_dir;
}

Engine::Engine(Options options)
    : options_(std::move(options)),
      random_(options_.seed),
      registry_(std::make_unique<Registry>()),
      scheduler_(std::make_unique<Scheduler>(*this)),
      ads_(std::make_unique<AdService>(trace_, options_.ads)),
      device_(std::make_unique<Device>(trace_, options_.memory_mb, options_.open_urls)),
      input_(std::make_unique<Input>()),
      rendering_(std::make_unique<Rendering>(trace_)),
      vehicles_(std::make_unique<VehicleControls>(trace_)) {
    // Thrown before current_ is touched, so a failed second engine leaves the first one
    // registered.
    if (current_) throw std::logic_error("only one engine at a time");
    current_ = this;
    register_builtin_kinds(*registry_);
    trace_.set_output(options_.trace_out);
    trace_.set_keep(options_.keep_trace);
    trace_.set_clock([this] { return clock_.time(); });
    settings_ = std::make_unique<Settings>(data_dir_of(options_));
    if (auto problem = settings_->take_load_problem(); !problem.empty()) log_error("settings: " + problem);
    // Installed after the Settings constructor has run, so values read there produce no trace
    // lines through this observer.
    settings_->set_change_observer([this](const std::string& key, const char* type, const std::string& value) {
        trace_.emit("set " + key + " " + type + " " + (std::string(type) == "string" ? Trace::quote(value) : value));
    });
    add_standard_systems(*this);
    loader_ = std::make_unique<SceneLoader>(*registry_, options_.content_dir);
    scenes_ = std::make_unique<SceneManager>(*this, [this](const std::string& name) { return loader_->load(name); });
}

Engine::~Engine() {
    // Scenes go first: their scripts end their sequences through the scheduler.
    scenes_.reset();
    systems_.clear();
    // Flushes outstanding settings and logs a failure while settings_ still exists.
    if (settings_) finish_saving();
    settings_.reset();
    // Cleared last, so code that runs while scenes and systems are torn down can still call
    // Engine::get.
    current_ = nullptr;
}

Engine& Engine::get() {
    if (!current_) throw std::logic_error("no engine");
    return *current_;
}

void Engine::scene_installing(Scene& scene) {
    // A scene without a skybox makes no call here, so this step leaves the renderer's skybox as it
    // was.
    if (scene.skybox) rendering_->init_skybox(scene.skybox);
    // A new scene starts in its own weather (clear unless it says), and game code may change it.
    rendering_->set_weather(scene.weather == "rain"   ? Rendering::Weather::Rain
                            : scene.weather == "snow" ? Rendering::Weather::Snow
                                                      : Rendering::Weather::Clear);
    rendering_->set_flash(false);
}

void Engine::scene_started() { settings_->save_soon(); }

void Engine::add_system(std::unique_ptr<System> s) { systems_.push_back(std::move(s)); }

void Engine::set_time_scale(double s) {
    if (s == clock_.time_scale()) return;
    clock_.set_time_scale(s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "timescale %g", s);
    trace_.emit(buf);
}

// ---- activation ----

static void dispatch(std::vector<Component*>& gained, std::vector<Component*>& lost) {
    // Losses are handled before gains. The state is checked again just before each call, because a
    // handler that ran earlier in the batch may have switched the component back.
    for (Component* c : lost)
        if (c->live() && !c->should_be_live()) c->go_dead();
    for (Component* c : gained)
        if (!c->live() && c->should_be_live()) c->go_live();
    // A separate pass, so that the whole batch has had its turn to go live before the first
    // component is started.
    for (Component* c : gained) c->go_started();
}

void Engine::refresh(Object& o) {
    std::vector<Component*> gained, lost;
    o.refresh_hierarchy(gained, lost);
    dispatch(gained, lost);
}

// Handles a single component at once, without the batching of dispatch. Nothing happens when its
// live state already matches what it should be.
void Engine::set_component_enabled(Component& c) {
    if (c.should_be_live() && !c.live()) {
        c.go_live();
        c.go_started();
    } else if (!c.should_be_live() && c.live()) {
        c.go_dead();
    }
}

// All roots share one batch, so a component that starts in the first root finds those of the last
// root already live. Systems hear scene_loaded after that.
void Engine::activate_roots(const std::vector<Object*>& roots) {
    std::vector<Component*> gained, lost;
    for (Object* r : roots) r->refresh_hierarchy(gained, lost);
    dispatch(gained, lost);
    for (auto& s : systems_) s->scene_loaded();
}

void Engine::deactivate_roots(const std::vector<Object*>& roots) {
    std::vector<Component*> gained, lost;
    for (Object* r : roots) {
        // Must come before the refresh, which works out the lost components from the new state.
        r->set_in_world(false);
        r->refresh_hierarchy(gained, lost);
    }
    dispatch(gained, lost);
}

// ---- events ----

static void scripts_of(Object& o, std::vector<Script*>& out) {
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && s->live()) out.push_back(s);
}

// Lists the live scripts on the collider's own object, then those on its rigidbody's object. The
// comparison keeps scripts from being called twice when both sit on the same object.
static std::vector<Script*> receivers(Collider& c) {
    std::vector<Script*> out;
    scripts_of(c.object(), out);
    if (Rigidbody* rb = c.attached_rigidbody(); rb && &rb->object() != &c.object()) scripts_of(rb->object(), out);
    return out;
}

// Both receiver lists are taken before the first handler runs, so a script that goes live during
// the dispatch does not get this event. Scripts on a's side are called before those on b's.
void Engine::dispatch_trigger(Collider& a, Collider& b, bool enter) {
    auto ra = receivers(a);
    auto rb = receivers(b);
    Handle<Component> ha = a.handle(), hb = b.handle();
    for (Script* s : ra) {
        // Looked up again for each script, because a handler may have caused the other collider to
        // go away; the remaining scripts on this side are then skipped.
        auto* other = static_cast<Collider*>(hb.get());
        if (!other) break;
        guard(s, [&] { enter ? s->trigger_enter(*other) : s->trigger_exit(*other); });
    }
    for (Script* s : rb) {
        auto* other = static_cast<Collider*>(ha.get());
        if (!other) break;
        guard(s, [&] { enter ? s->trigger_enter(*other) : s->trigger_exit(*other); });
    }
}

void Engine::dispatch_collision(Collider& a, Collider& b) {
    auto ra = receivers(a);
    auto rb = receivers(b);
    for (Script* s : ra) {
        Collision c{&b, &b.object()};
        guard(s, [&] { s->collision_enter(c); });
    }
    for (Script* s : rb) {
        Collision c{&a, &a.object()};
        guard(s, [&] { s->collision_enter(c); });
    }
}

// ---- faults ----

void Engine::report_fault(const Component* who, const ContentFault& fault) {
    std::string cls = fault.cls();
    if (cls.empty()) cls = who ? who->kind() : "engine";
    // scenes_ is null while the constructor is still at work and also during scenes_.reset() in
    // the destructor, since reset clears the pointer before deleting. Faults raised then name the
    // scene "none".
    std::string scene = scenes_ && scenes_->current() ? scenes_->current()->name() : std::string("none");
    // Class Door, member open and message "no key" in scene town give "fault Door open: no key
    // (scene town)".
    std::string line = "fault " + cls + " " + fault.member() + ": " + fault.message() + " (scene " + scene + ")";
    ++faults_;
    trace_.emit(line);
    log_error(line);
}

void Engine::report_error(const Component* who, const std::string& cls, const std::string& what) {
    (void)who;
    // The component is not passed on, so an empty cls is reported as "engine" and not as the
    // component's kind. The question mark fills the place of the unknown member.
    report_fault(nullptr, ContentFault(cls, "?", what));
}

void Engine::report_error(const Component* who, const std::exception& e) {
    report_error(who, who ? who->kind() : "engine", e.what());
}

void Engine::log_error(const std::string& line) {
    if (options_.error_out) options_.error_out(line);
    else std::cerr << "error: " << line << std::endl;
}

// ---- deferred work ----

void Engine::request_destroy(Object& o) { destroy_queue_.push_back(o.handle()); }
// Both queues hold handles, not pointers, so an entry whose target is gone by the end of the frame
// resolves to null and is skipped.
void Engine::request_remove(Component& c) { remove_queue_.push_back(c.handle()); }

// A script can be in up to three lists, and its slot in each is its index there, or SIZE_MAX when
// absent. That makes repeated calls with the same state harmless. Scripts flagged as having no
// handler of a kind are left out of that list.
void Engine::script_live(Script& s, bool live) {
    auto add = [&](std::vector<Script*>& list, std::size_t& slot, bool skip) {
        if (skip || slot != SIZE_MAX) return;
        slot = list.size();
        list.push_back(&s);
    };
    auto drop = [&](std::vector<Script*>& list, std::size_t& slot) {
        if (slot == SIZE_MAX) return;
        // Leaves a hole and does not erase, because run_list may be walking this list and erasing
        // would shift the entries that other scripts' slots point to.
        list[slot] = nullptr;
        slot = SIZE_MAX;
        lists_dirty_ = true;
    };
    if (live) {
        add(update_list_, s.update_slot, s.no_update_);
        add(late_list_, s.late_slot, s.no_late_update_);
        add(fixed_list_, s.fixed_slot, s.no_fixed_update_);
    } else {
        drop(update_list_, s.update_slot);
        drop(late_list_, s.late_slot);
        drop(fixed_list_, s.fixed_slot);
    }
}

void Engine::notify_live(Component& c, bool live) {
    for (auto& s : systems_) s->component_live(c, live);
}
void Engine::notify_changed(Component& c) {
    for (auto& s : systems_) s->component_changed(c);
}
void Engine::audio_one_shot(AudioSource& src, const std::shared_ptr<AudioClip>& clip) {
    for (auto& s : systems_) s->one_shot(src, clip);
}

// ---- the frame ----

void Engine::frame(double unscaled_dt, const std::function<void()>& on_input) {
    clock_.advance(unscaled_dt);
    run_frame(on_input);
}

// Advances to an absolute time where frame takes a step length, and runs the callback after the
// fixed steps, not before them.
void Engine::frame_to(Ticks target, const std::function<void()>& at_target) {
    clock_.advance_to(target);
    run_frame(at_target, true);
}

template <class Call>
static void run_list(Engine& e, std::vector<Script*>& list, bool Script::*skip, std::size_t Script::*slot,
                     bool& dirty, Call call) {
    // The length is fixed up front: scripts that go live during the walk are appended and wait for
    // the next one. Access is by index because such an append may reallocate the list.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Script* s = list[i];
        if (!s) continue;
        e.guard(s, [&] { call(*s); });
        // The flag is read after the call, which may have changed it. If the script went dead
        // during its own call, entry i is already empty and its slot may hold a newer position,
        // which must not be overwritten.
        if (s->*skip && list[i] == s) {  // it has no handler of this kind
            list[i] = nullptr;
            s->*slot = SIZE_MAX;
            dirty = true;
        }
    }
}

void Engine::run_fixed_steps() {
    // Time left over is carried to the next frame. With a step of 20 ticks and frames of 50, the
    // first frame runs two steps and keeps 10; the second has 60 and runs three.
    fixed_accum_ += clock_.delta_ticks();
    // At least one tick, since a step that converts to zero would keep the loop below from ending.
    const Ticks step = std::max<Ticks>(1, to_ticks(options_.fixed_step));
    while (fixed_accum_ >= step) {
        fixed_accum_ -= step;
        run_list(*this, fixed_list_, &Script::no_fixed_update_, &Script::fixed_slot, lists_dirty_,
                 [](Script& s) { s.fixed_update(); });
        // Systems step after the scripts, so they see what fixed_update changed in this same step.
        for (auto& s : systems_) s->fixed_step(to_seconds(step));
    }
}

void Engine::run_frame(const std::function<void()>& on_input, bool input_after_fixed_steps) {
    in_frame_ = true;
    input_->begin_frame();
    // Takes unscaled time, so the time scale does not slow ads down.
    ads_->update(clock_.unscaled_delta_time());
    if (on_input && !input_after_fixed_steps) on_input();
    run_fixed_steps();
    if (on_input && input_after_fixed_steps) on_input();
    run_list(*this, update_list_, &Script::no_update_, &Script::update_slot, lists_dirty_,
             [](Script& s) { s.update(); });
    for (auto& s : systems_) s->update(clock_.delta_time());
    // Sequences run between the two update phases: they see the results of update, and late_update
    // sees theirs.
    scheduler_->run_due();
    run_list(*this, late_list_, &Script::no_late_update_, &Script::late_slot, lists_dirty_,
             [](Script& s) { s.late_update(); });
    for (auto& s : systems_) s->late_update(clock_.delta_time());
    end_of_frame();
    in_frame_ = false;
}

// Closes the holes while keeping the order, and rewrites the slots to match. From [A, null, C], C
// moves to index 1, its slot becomes 1 and the length becomes 2. It must not run during a run_list
// walk, whose index would then point at the wrong script.
void Engine::compact_lists() {
    auto compact = [](std::vector<Script*>& list, std::size_t Script::*slot) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->*slot = w;
            ++w;
        }
        list.resize(w);
    };
    compact(update_list_, &Script::update_slot);
    compact(late_list_, &Script::late_slot);
    compact(fixed_list_, &Script::fixed_slot);
    lists_dirty_ = false;
}

void Engine::end_of_frame() {
    // Components removed by scripts (a script removing itself).
    auto removals = std::move(remove_queue_);
    // The queue was moved to a local because go_dead may run handlers that request more. New
    // removals wait for the next frame, while a destroy requested here is still carried out below,
    // as that queue is taken later.
    remove_queue_.clear();
    for (auto& h : removals) {
        Component* c = h.get();
        if (!c) continue;
        c->go_dead();
        trace_.emit("remove " + c->object().path() + " " + c->kind());
        c->object().remove_component_now(*c);
    }
    // Destroyed objects, each with its subtree.
    auto destroys = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (auto& h : destroys) {
        Object* o = h.get();
        // Null when the object was queued twice or already went with an ancestor destroyed earlier
        // in this loop.
        if (!o) continue;
        trace_.emit("destroy " + o->path());
        std::vector<Component*> all;
        o->collect_components(all);
        // The whole subtree goes dead, and then its sequences stop, before anything is deleted, so
        // handlers can still reach their neighbours.
        for (Component* c : all) c->go_dead();
        for (Component* c : all)
            if (auto* s = dynamic_cast<Script*>(c)) s->stop_all_sequences();
        // Detaching hands over ownership, and reset deletes the object right here.
        if (Object* p = o->parent()) p->detach_child(*o).reset();
        else scenes_->detach_root(*o).reset();
    }
    if (lists_dirty_) compact_lists();
    scenes_->apply_pending();
    // Checked again because applying a pending scene change can take scripts off the lists and
    // leave new holes.
    if (lists_dirty_) compact_lists();
    settings_->poll();
    check_saving();
}

// The problem is taken from settings_ once and logged, whereas the failure is a lasting state read
// on each call. The notice therefore stays up while saving fails and disappears when the failure
// text is empty again.
void Engine::check_saving() {
    if (auto problem = settings_->take_save_problem(); !problem.empty()) log_error("settings: " + problem);
    const std::string failure = settings_->save_failure();
    save_notice_ = failure.empty() ? std::string() : "Progress could not be saved: " + failure;
}

// The flush comes first so that the check and the result reflect its outcome. Returns false if
// something is still unsaved.
bool Engine::finish_saving() {
    settings_->flush();
    check_saving();
    return settings_->all_saved();
}

}  // namespace velmora
