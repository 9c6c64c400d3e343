#pragma once
// A game engine for tests: a fresh engine with every class registered, a temporary data
// folder, a scene from JSON text or from the content, and time driven like the runner.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/runner/Runner.h"
#include "engine/runner/RunnerScript.h"

namespace velmora::test {

class TestGame {
public:
    struct Config {
        std::filesystem::path content_dir = VELMORA_SOURCE_DIR "/content";
        int memory_mb = 4096;
        std::uint64_t seed = 1;
        bool ads = true;
        std::filesystem::path data_dir;  // empty: a fresh temporary folder
    };
    TestGame();
    explicit TestGame(Config cfg);
    ~TestGame();

    Engine& engine() { return *engine_; }
    Trace& trace() { return engine_->trace(); }
    double now() const { return engine_->time(); }

    // Scenes: from JSON text (named as its "name"), from a file, or from the content by name.
    void load_text(const std::string& json);
    void load_file(const std::filesystem::path& file);
    void load_scene(const std::string& name);

    // Objects by path; a missing one fails the test.
    Object& obj(const std::string& path);
    Object* find(const std::string& path);
    template <class T> T& comp(const std::string& path) { return obj(path).get<T>(); }

    // Time, as the runner drives it: frames cut to land on due steps and commands.
    void run_until(double t, double step = 1.0 / 60.0);
    void run_for(double seconds, double step = 1.0 / 60.0) { run_until(now() + seconds, step); }
    // Script commands (runner syntax), carried out at their times during run_until.
    void script(const std::string& text);
    // One command now, e.g. do_("press UI/pausebtn").
    void do_(const std::string& command);

    // Active in the hierarchy.
    bool on(const std::string& path) { return obj(path).active_in_hierarchy(); }
    bool self_on(const std::string& path) { return obj(path).active_self(); }
    // The time of the first trace line "EVENT" at or after `from`; negative if none.
    double when(const std::string& event, double from = -1) const { return engine_->trace().time_of(event, from); }
    int count(const std::string& event) const { return engine_->trace().count(event); }

    const std::filesystem::path& data_dir() const { return data_dir_; }

    // The engine's error lines (faults and the like), kept here instead of going to
    // stderr; a test that expects one asserts it. They are printed if the test fails.
    const std::vector<std::string>& errors() const { return errors_; }
    int errors_with(const std::string& text) const;

private:
    Config cfg_;
    std::filesystem::path data_dir_;
    bool own_data_dir_ = false;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Runner> runner_;
    RunnerScript pending_;
    std::vector<std::string> errors_;
};

}  // namespace velmora::test
