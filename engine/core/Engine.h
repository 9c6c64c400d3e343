#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ContentFault.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Trace.h"

namespace velmora {

class Object;
class Component;
class Script;
class Collider;
class AudioSource;
struct AudioClip;
// The services: each is reached through its own header.
class Registry;
class SceneLoader;
class Scene;
class Scheduler;
class SceneManager;
class Settings;
class AdService;
class Device;
class Input;
class Rendering;
class VehicleControls;

// The engine: services, the frame loop and the dispatch of script events.
//
// Frame order: input; fixed steps (fixed_update, physics, trigger and collision events);
// update; due sequence steps; late_update; end of frame (removals and destroys, then a
// requested scene load). In a frame_to frame what happens at its end moment comes after
// the fixed steps instead of before them.
class Engine {
public:
    struct Options {
        std::filesystem::path content_dir = "content";
        std::filesystem::path data_dir;  // empty: the user's data directory
        int memory_mb = 0;               // 0: from the system
        std::uint64_t seed = 1;
        double fixed_step = 0.02;
        bool ads = true;
        bool open_urls = false;  // start a browser for web pages (the windowed game)
        std::FILE* trace_out = nullptr;
        bool keep_trace = true;
        // Where error lines go (faults, settings and physics problems); empty: stderr,
        // as "error: LINE". Tests collect them here.
        std::function<void(const std::string&)> error_out;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current() { return current_; }
    static Engine& get();

    const Options& options() const { return options_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    Registry& registry() { return *registry_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    SceneLoader& loader() { return *loader_; }
    Settings& settings() { return *settings_; }
    AdService& ads() { return *ads_; }
    Device& device() { return *device_; }
    Input& input() { return *input_; }
    Rendering& rendering() { return *rendering_; }
    VehicleControls& vehicles() { return *vehicles_; }

    void add_system(std::unique_ptr<System> s);
    template <class T> T* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame of `unscaled_dt` real seconds; `on_input` runs in the input phase.
    void frame(double unscaled_dt, const std::function<void()>& on_input = {});
    // One frame that ends exactly at scaled time `target` (the runner cuts frames so).
    // `at_target` is what happens at that moment (the runner's commands): it runs once
    // the fixed steps have reached `target`, before update, so only the physics after the
    // moment sees it, whatever the frame's length.
    void frame_to(Ticks target, const std::function<void()>& at_target = {});
    // Time scale; traced as "timescale V".
    void set_time_scale(double s);
    double time() const { return clock_.time(); }

    // Activation: called by objects and components when flags change.
    void refresh(Object& o);
    void set_component_enabled(Component& c);
    // Scene start: every initially live component of these roots goes live, all before any start.
    void activate_roots(const std::vector<Object*>& roots);
    void deactivate_roots(const std::vector<Object*>& roots);

    // Events to scripts (and, where different, the scripts of the collider's rigid body).
    void dispatch_trigger(Collider& a, Collider& b, bool enter);
    void dispatch_collision(Collider& a, Collider& b);

    // Runs a call into a script; a content fault ends only that call, with one fault line.
    template <class F> void guard(const Component* who, F&& f);
    void report_fault(const Component* who, const ContentFault& fault);
    void report_error(const Component* who, const std::string& cls, const std::string& what);
    void report_error(const Component* who, const std::exception& e);  // named after who's kind
    void log_error(const std::string& line);
    // A line of the game's debug log; traced as "log TEXT".
    void debug_log(const std::string& text) { trace_.emit("log " + text); }
    int fault_count() const { return faults_; }

    // Stored settings that could not be saved: each run of failed saves is told once on
    // stderr, and while the latest save has failed the window shows this notice
    // ("Progress could not be saved: CAUSE"); empty when all is well.
    const std::string& save_notice() const { return save_notice_; }
    // Waits until the settings are on disk (at quit); false, told, when they are not.
    bool finish_saving();

    // The scene manager's hooks: a scene is put in place (before its objects go live),
    // and it has started.
    void scene_installing(Scene& scene);
    void scene_started();

    // Deferred work of the end of the frame.
    void request_destroy(Object& o);
    void request_remove(Component& c);

    // Scripts with per-frame events.
    void script_live(Script& s, bool live);
    // Systems hear about components.
    void notify_live(Component& c, bool live);
    void notify_changed(Component& c);
    void audio_one_shot(AudioSource& s, const std::shared_ptr<AudioClip>& clip);

    bool in_frame() const { return in_frame_; }

private:
    void run_frame(const std::function<void()>& on_input, bool input_after_fixed_steps = false);
    void run_fixed_steps();
    void end_of_frame();
    void compact_lists();
    void check_saving();

    static Engine* current_;
    Options options_;
    Trace trace_;
    Clock clock_;
    Random random_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Rendering> rendering_;
    std::unique_ptr<VehicleControls> vehicles_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<Script*> update_list_, late_list_, fixed_list_;
    bool lists_dirty_ = false;
    std::vector<Handle<Object>> destroy_queue_;
    std::vector<Handle<Component>> remove_queue_;
    // Scaled time not yet stepped by the fixed steps, in ticks like the clock: a frame
    // step never changes how many fixed steps have run by a given moment.
    Ticks fixed_accum_ = 0;
    bool in_frame_ = false;
    int faults_ = 0;
    std::string save_notice_;
};

template <class F>
void Engine::guard(const Component* who, F&& f) {
    try {
        f();
    } catch (const ContentFault& fault) {
        report_fault(who, fault);
    } catch (const std::exception& e) {
        report_error(who, e);
    }
}

}  // namespace velmora
