// velmora-sim: runs the game without window, audio or wall clock and prints a trace of
// everything the game does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameClasses.h"
#include "platform/Engine.h"
#include "platform/Runner.h"
#include "platform/RunnerScript.h"
#include "platform/SceneLoader.h"

using namespace velmora;

namespace {

const CommandLine kLine("velmora-sim",
                        "usage: velmora-sim [--content DIR] [--scene NAME] [--level N] [--until SECONDS] [--step SECONDS]\n"
                        "                   [--script FILE] [--trace FILE|-] [--data-dir DIR] [--memory-mb N] [--seed N]\n");

}  // namespace

int main(int argc, char** argv) {
    Engine::Options opt;
    opt.content_dir = CommandLine::default_content();
    std::string scene, script_file, trace_file = "-";
    long long level = -1, seed = 1, memory = 0;
    double until = 60, step = 1.0 / 60.0;
    bool have_level = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kLine.usage();
            return 0;
        }
        if (i + 1 >= argc) return kLine.bad("option " + a + " needs a value");
        const char* v = argv[++i];
        if (a == "--content") opt.content_dir = v;
        else if (a == "--scene") scene = v;
        else if (a == "--level") {
            if (!CommandLine::to_long(v, level)) return kLine.bad("--level takes an integer, not \"" + std::string(v) + "\"");
            have_level = true;
        } else if (a == "--until") {
            if (!CommandLine::to_double(v, until) || until < 0) return kLine.bad("--until takes seconds, not \"" + std::string(v) + "\"");
        } else if (a == "--step") {
            if (!CommandLine::to_double(v, step) || step <= 0) return kLine.bad("--step takes positive seconds, not \"" + std::string(v) + "\"");
        } else if (a == "--script") script_file = v;
        else if (a == "--trace") trace_file = v;
        else if (a == "--data-dir") opt.data_dir = v;
        else if (a == "--memory-mb") {
            if (!CommandLine::to_long(v, memory) || memory <= 0) return kLine.bad("--memory-mb takes a positive integer");
            opt.memory_mb = int(memory);
        } else if (a == "--seed") {
            if (!CommandLine::to_long(v, seed)) return kLine.bad("--seed takes an integer");
            opt.seed = std::uint64_t(seed);
        } else {
            return kLine.bad("unknown option " + a);
        }
    }

    RunnerScript script;
    if (!script_file.empty() && !kLine.read_script(script_file, script)) return 2;
    std::FILE* out = nullptr;
    if (!kLine.open_trace(trace_file, out)) return 2;
    opt.trace_out = out;
    opt.keep_trace = false;

    int status = 0;
    {
        Engine engine(opt);
        register_game_classes(engine.registry());
        if (have_level) set_selected_level(int(level));
        try {
            if (scene.empty()) scene = engine.scenes().loader().first_scene();
            engine.scenes().load_now(scene);
        } catch (const LoadError& e) {
            status = kLine.fail(e.what());
        }
        if (status == 0) {
            Runner runner(engine, std::move(script));
            runner.run_until(until, step);
            if (runner.failed_commands() > 0) status = 2;
        }
    }
    CommandLine::close_trace(out);
    return status;
}
