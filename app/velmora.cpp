// velmora: the game in a window.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/runner/RunnerScript.h"
#include "engine/content/SceneLoader.h"
#include "platform/desktop/DesktopApp.h"

using namespace velmora;

namespace {

const CommandLine kLine("velmora",
    "usage: velmora [--content DIR] [--scene NAME] [--level N] [--data-dir DIR] [--memory-mb N] [--seed N]\n"
    "               [--no-ads] [--width W] [--height H] [--trace FILE|-]\n"
    "               [--screenshot FILE] [--frames N] [--step SECONDS] [--script FILE]\n"
    "               [--screenshot-at SECONDS FILE]... [--no-ui] [--quality 0|1|2] [--render-stats]\n"
    "Keys: arrows or W/A/S/D drive, or a gamepad (triggers and left stick); the mouse works the\n"
    "menus and the on-screen pedals.\n");

}  // namespace

int main(int argc, char** argv) {
    Engine::Options opt;
    opt.content_dir = CommandLine::default_content();
    opt.open_urls = true;
    opt.keep_trace = false;
    DesktopApp::Options app;
    CommandLine::Common common;
    long long number = 0;
    // Flags without a value and the two-value --screenshot-at are handled first and continue; what
    // is left takes exactly one value, fetched in one place. Moving a flag below that point would
    // make it swallow the next argument.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kLine.usage();
            return 0;
        }
        if (a == "--no-ads") {
            opt.ads = false;
            continue;
        }
        if (a == "--no-ui") {
            app.no_ui = true;
            continue;
        }
        if (a == "--render-stats") {
            app.render_stats = true;
            continue;
        }
        if (a == "--screenshot-at") {
            double t = 0;
            // The last argument read is argv[i + 2]: with only a time after the option, at i = 1
            // and argc = 3, the test 3 >= 3 reports it.
            if (i + 2 >= argc) return kLine.bad("--screenshot-at needs SECONDS and FILE");
            const std::string when = argv[i + 1];
            if (!CommandLine::to_double(argv[i + 1], t) || !(t >= 0))
                return kLine.bad("--screenshot-at takes a time in seconds from 0, not \"" + when + "\"");
            // Comparing with the last entry is enough, as the list is kept in order; equal times
            // pass.
            if (!app.screenshots.empty() && t < app.screenshots.back().time)
                return kLine.bad("--screenshot-at times are given in rising order");
            app.screenshots.push_back({t, argv[i + 2]});
            // The loop's own ++i then steps past the file name.
            i += 2;
            continue;
        }
        if (i + 1 >= argc) return kLine.bad("option " + a + " needs a value");
        const char* v = argv[++i];
        const std::string value = v;
        const CommandLine::Take took = kLine.take_common(a, v, opt, common);
        // take_common has already printed the message and the usage.
        if (took == CommandLine::Take::Bad) return 2;
        if (took == CommandLine::Take::Taken) continue;
        if (a == "--width" || a == "--height") {
            if (!CommandLine::to_long(v, number) || number < 64 || number > 16384)
                return kLine.bad(a + " takes a size in pixels from 64 to 16384, not \"" + value + "\"");
            (a == "--width" ? app.width : app.height) = int(number);
        } else if (a == "--screenshot") app.screenshot = v;
        else if (a == "--quality") {
            if (!CommandLine::to_long(v, number) || number < 0 || number > 2)
                return kLine.bad("--quality takes 0, 1 or 2, not \"" + value + "\"");
            app.quality = int(number);
        }
        else if (a == "--frames") {
            if (!CommandLine::to_long(v, number) || number <= 0 || number > 10'000'000)
                return kLine.bad("--frames takes a positive number of frames, not \"" + value + "\"");
            app.frames = int(number);
        } else if (a == "--step") {
            // The value lands in app.fixed_step before its range is checked, but a failed check
            // ends the program before it is used.
            if (!CommandLine::to_double(v, app.fixed_step) || !(app.fixed_step >= 1e-6 && app.fixed_step <= 1))
                return kLine.bad("--step takes seconds from 0.000001 to 1, not \"" + value + "\"");
        } else return kLine.bad("unknown option " + a);
    }
    // A screenshot is of a given frame; without --frames it is the first second's last.
    if (!app.screenshot.empty() && app.frames == 0) app.frames = 60;

    // The script is read before the trace is opened, so a bad script leaves an existing trace file
    // as it was; opening it for writing empties it.
    if (!common.script_file.empty() && !kLine.read_script(common.script_file, app.script)) return 2;
    std::FILE* trace = nullptr;
    if (!kLine.open_trace(common.trace_file, trace)) return 2;
    opt.trace_out = trace;

    // The first failure decides the exit status: 2 when the content cannot name a scene, otherwise
    // what the window returns, and 1 for failed saving only in place of 0. finish_saving stands
    // left of the && so that it also runs after a failure.
    int status = 0;
    {
        // The engine was given the trace stream through opt, so this block ends its life before
        // close_trace closes the file.
        Engine engine(opt);
        std::string scene;
        if (!kLine.prepare(engine, common, scene)) status = 2;
        if (status == 0) {
            DesktopApp window(engine, std::move(app));  // before the first scene, for its sounds
            status = window.run(scene);
        }
        // Progress that could not be stored is a failed run, told on stderr.
        if (!engine.finish_saving() && status == 0) status = 1;
    }
    CommandLine::close_trace(trace);
    // The window was destroyed with the inner block, so SDL is shut down after it.
    SDL_Quit();
    return status;
}
