// velmora-sim: runs the game without window, audio or wall clock and prints a trace of
// everything the game does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/GameClasses.h"
#include "platform/Engine.h"
#include "platform/Runner.h"
#include "platform/RunnerScript.h"
#include "platform/SceneLoader.h"

using namespace velmora;

namespace {

const char* kUsage =
    "usage: velmora-sim [--content DIR] [--scene NAME] [--level N] [--until SECONDS] [--step SECONDS]\n"
    "                   [--script FILE] [--trace FILE|-] [--data-dir DIR] [--memory-mb N] [--seed N]\n";

int bad(const std::string& msg) {
    std::cerr << "velmora-sim: " << msg << "\n" << kUsage;
    return 2;
}

bool to_double(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return *s && !*end;
}
bool to_long(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return *s && !*end;
}

std::filesystem::path default_content() {
    if (std::filesystem::exists("content/index.json")) return "content";
#ifdef VELMORA_CONTENT_DIR
    return VELMORA_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Options opt;
    opt.content_dir = default_content();
    std::string scene, script_file, trace_file = "-";
    long long level = -1, seed = 1, memory = 0;
    double until = 60, step = 1.0 / 60.0;
    bool have_level = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return bad("option " + a + " needs a value");
        const char* v = argv[++i];
        if (a == "--content") opt.content_dir = v;
        else if (a == "--scene") scene = v;
        else if (a == "--level") {
            if (!to_long(v, level)) return bad("--level takes an integer, not \"" + std::string(v) + "\"");
            have_level = true;
        } else if (a == "--until") {
            if (!to_double(v, until) || until < 0) return bad("--until takes seconds, not \"" + std::string(v) + "\"");
        } else if (a == "--step") {
            if (!to_double(v, step) || step <= 0) return bad("--step takes positive seconds, not \"" + std::string(v) + "\"");
        } else if (a == "--script") script_file = v;
        else if (a == "--trace") trace_file = v;
        else if (a == "--data-dir") opt.data_dir = v;
        else if (a == "--memory-mb") {
            if (!to_long(v, memory) || memory <= 0) return bad("--memory-mb takes a positive integer");
            opt.memory_mb = int(memory);
        } else if (a == "--seed") {
            if (!to_long(v, seed)) return bad("--seed takes an integer");
            opt.seed = std::uint64_t(seed);
        } else {
            return bad("unknown option " + a);
        }
    }

    RunnerScript script;
    if (!script_file.empty()) {
        try {
            script = RunnerScript::read(script_file);
        } catch (const LoadError& e) {
            std::cerr << "velmora-sim: " << e.what() << "\n";
            return 2;
        }
    }
    std::FILE* out = stdout;
    if (trace_file != "-") {
        out = std::fopen(trace_file.c_str(), "w");
        if (!out) {
            std::cerr << "velmora-sim: " << trace_file << ": cannot be written: " << std::strerror(errno) << "\n";
            return 2;
        }
    }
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
            std::cerr << "velmora-sim: " << e.what() << "\n";
            status = 2;
        }
        if (status == 0) {
            Runner runner(engine, std::move(script));
            runner.run_until(until, step);
            if (runner.failed_commands() > 0) status = 2;
        }
    }
    if (out != stdout) std::fclose(out);
    else std::fflush(stdout);
    return status;
}
