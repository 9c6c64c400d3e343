// velmora-sim: runs the game without window, audio or wall clock and prints a trace of
// everything the game does.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/runner/Runner.h"
#include "engine/runner/RunnerScript.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"

using namespace velmora;

namespace {

const CommandLine kLine("velmora-sim",
                        "usage: velmora-sim [--content DIR] [--scene NAME] [--level N] [--until SECONDS] [--step SECONDS]\n"
                        "                   [--script FILE] [--trace FILE|-] [--data-dir DIR] [--memory-mb N] [--seed N]\n");

}  // namespace

int main(int argc, char** argv) {
    Engine::Options opt;
    opt.content_dir = CommandLine::default_content();
    CommandLine::Common common;
    // Set before the options are read, so the trace goes to stdout unless --trace names a file; an
    // empty name turns it off.
    common.trace_file = "-";
    double until = 60, step = 1.0 / 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kLine.usage();
            return 0;
        }
        // Apart from help, every option here takes one value, so a single check covers them all.
        if (i + 1 >= argc) return kLine.bad("option " + a + " needs a value");
        const char* v = argv[++i];
        const CommandLine::Take took = kLine.take_common(a, v, opt, common);
        if (took == CommandLine::Take::Bad) return 2;
        if (took == CommandLine::Take::Taken) continue;
        if (a == "--until") {
            if (!CommandLine::to_double(v, until) || !(until >= 0 && until <= 1e7))
                return kLine.bad("--until takes seconds from 0 to 10000000, not \"" + std::string(v) + "\"");
        } else if (a == "--step") {
            // A step too small to move the clock past a long run would never end.
            if (!CommandLine::to_double(v, step) || !(step >= 1e-6 && step <= 1))
                return kLine.bad("--step takes seconds from 0.000001 to 1, not \"" + std::string(v) + "\"");
        } else {
            return kLine.bad("unknown option " + a);
        }
    }

    RunnerScript script;
    // Script and trace are settled before the engine exists, so a failure here returns with
    // nothing to undo.
    if (!common.script_file.empty() && !kLine.read_script(common.script_file, script)) return 2;
    std::FILE* out = nullptr;
    if (!kLine.open_trace(common.trace_file, out)) return 2;
    opt.trace_out = out;
    opt.keep_trace = false;

    int status = 0;
    {
        // opt has to be complete by this line, trace_out included, as the engine is built from it.
        // The block destroys the engine before the trace file is closed.
        Engine engine(opt);
        std::string scene;
        if (!kLine.prepare(engine, common, scene)) status = 2;
        if (status == 0) {
            try {
                // prepare does not check a name given with --scene and catches only its own
                // LoadError, so a failure to load is caught separately and reported in the same
                // way.
                engine.scenes().load_now(scene);
            } catch (const LoadError& e) {
                status = kLine.fail(e.what());
            }
        }
        if (status == 0) {
            Runner runner(engine, std::move(script));
            runner.run_until(until, step);
            // Failed script commands turn into status 2 once run_until has returned, and that
            // status then wins over the 1 for failed saving.
            if (runner.failed_commands() > 0) status = 2;
        }
        // Progress that could not be stored is a failed run, told on stderr.
        if (!engine.finish_saving() && status == 0) status = 1;
    }
    CommandLine::close_trace(out);
    return status;
}
