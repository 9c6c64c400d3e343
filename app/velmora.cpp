// velmora: the game in a window.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameClasses.h"
#include "platform/Engine.h"
#include "platform/RunnerScript.h"
#include "platform/SceneLoader.h"
#include "platform/desktop/DesktopApp.h"

using namespace velmora;

namespace {

const CommandLine kLine("velmora",
    "usage: velmora [--content DIR] [--scene NAME] [--level N] [--data-dir DIR] [--memory-mb N] [--seed N]\n"
    "               [--no-ads] [--width W] [--height H] [--trace FILE|-]\n"
    "               [--screenshot FILE] [--frames N] [--step SECONDS] [--script FILE]\n"
    "Keys: arrows or W/A/S/D drive, or a gamepad (triggers and left stick); the mouse works the\n"
    "menus and the on-screen pedals.\n");

}  // namespace

int main(int argc, char** argv) {
    Engine::Options opt;
    opt.content_dir = CommandLine::default_content();
    opt.open_urls = true;
    opt.keep_trace = false;
    DesktopApp::Options app;
    std::string scene, script_file, trace_file;
    long long level = -1, number = 0;
    bool have_level = false;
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
        if (i + 1 >= argc) return kLine.bad("option " + a + " needs a value");
        const char* v = argv[++i];
        const std::string value = v;
        if (a == "--content") opt.content_dir = v;
        else if (a == "--scene") scene = v;
        else if (a == "--level") {
            if (!CommandLine::to_long(v, level)) return kLine.bad("--level takes an integer, not \"" + value + "\"");
            have_level = true;
        } else if (a == "--data-dir") opt.data_dir = v;
        else if (a == "--memory-mb") {
            if (!CommandLine::to_long(v, number) || number <= 0) return kLine.bad("--memory-mb takes a positive integer");
            opt.memory_mb = int(number);
        } else if (a == "--seed") {
            if (!CommandLine::to_long(v, number)) return kLine.bad("--seed takes an integer");
            opt.seed = std::uint64_t(number);
        } else if (a == "--width" || a == "--height") {
            if (!CommandLine::to_long(v, number) || number < 64 || number > 16384)
                return kLine.bad(a + " takes a size in pixels from 64 to 16384, not \"" + value + "\"");
            (a == "--width" ? app.width : app.height) = int(number);
        } else if (a == "--screenshot") app.screenshot = v;
        else if (a == "--frames") {
            if (!CommandLine::to_long(v, number) || number <= 0 || number > 10'000'000)
                return kLine.bad("--frames takes a positive number of frames, not \"" + value + "\"");
            app.frames = int(number);
        } else if (a == "--step") {
            if (!CommandLine::to_double(v, app.fixed_step) || !(app.fixed_step > 0) || app.fixed_step > 1)
                return kLine.bad("--step takes seconds above 0 and at most 1, not \"" + value + "\"");
        } else if (a == "--script") script_file = v;
        else if (a == "--trace") trace_file = v;
        else return kLine.bad("unknown option " + a);
    }
    // A screenshot is of a given frame; without --frames it is the first second's last.
    if (!app.screenshot.empty() && app.frames == 0) app.frames = 60;

    if (!script_file.empty() && !kLine.read_script(script_file, app.script)) return 2;
    std::FILE* trace = nullptr;
    if (!kLine.open_trace(trace_file, trace)) return 2;
    opt.trace_out = trace;

    int status = 0;
    {
        Engine engine(opt);
        register_game_classes(engine.registry());
        if (have_level) set_selected_level(int(level));
        try {
            if (scene.empty()) scene = engine.scenes().loader().first_scene();
        } catch (const LoadError& e) {
            status = kLine.fail(e.what());
        }
        if (status == 0) {
            DesktopApp window(engine, std::move(app));  // before the first scene, for its sounds
            status = window.run(scene);
        }
    }
    CommandLine::close_trace(trace);
    SDL_Quit();
    return status;
}
