/*
 * Turns the shared command-line options into engine options and start-up state. A program calls
 * take_common for each option and its value, then read_script and open_trace, builds the Engine
 * from the filled options and calls prepare for the scene name; close_trace comes last, once the
 * engine is gone. These calls print their own failures, so a caller only turns false or Take::Bad
 * into exit status 2.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/GameClasses.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace velmora {

int CommandLine::bad(const std::string& message) const {
    std::cerr << program_ << ": " << message << "\n" << usage_;
    return 2;
}

int CommandLine::fail(const std::string& message) const {
    std::cerr << program_ << ": " << message << "\n";
    return 2;
}

CommandLine::Take CommandLine::take_common(const std::string& a, const char* v, Engine::Options& opt,
                                           Common& c) const {
    long long number = 0;
    auto wrong = [&](const std::string& message) {
        bad(message);
        return Take::Bad;
    };
    if (a == "--content") opt.content_dir = v;
    else if (a == "--scene") c.scene = v;
    else if (a == "--script") c.script_file = v;
    else if (a == "--trace") c.trace_file = v;
    else if (a == "--data-dir") opt.data_dir = v;
    else if (a == "--level") {
        // to_long writes to c.level even when it fails, so have_level, set only after success, is
        // what says whether a level was given.
        if (!to_long(v, c.level)) return wrong("--level takes an integer, not \"" + std::string(v) + "\"");
        c.have_level = true;
    } else if (a == "--memory-mb") {
        if (!to_long(v, number) || number <= 0) return wrong("--memory-mb takes a positive integer");
        opt.memory_mb = int(number);
    } else if (a == "--seed") {
        if (!to_long(v, number)) return wrong("--seed takes an integer");
        opt.seed = std::uint64_t(number);
    } else {
        return Take::NotMine;
    }
    return Take::Taken;
}

bool CommandLine::prepare(Engine& engine, const Common& c, std::string& scene) const {
    register_game_classes(engine.registry());
    if (c.have_level) set_selected_level(int(c.level));
    scene = c.scene;
    try {
        if (scene.empty()) scene = engine.loader().first_scene();
        return true;
    } catch (const LoadError& e) {
        fail(e.what());
        return false;
    }
}

bool CommandLine::to_double(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // An empty text leaves end at its terminator too, hence the test of *text. "1.5x" stops at the
    // x and fails, while "inf", "nan" and "1e999" parse to the end but are not finite.
    return *text && !*end && std::isfinite(out);
}

bool CommandLine::to_long(const char* text, long long& out) {
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten, and "0x10" stops at the x and is refused.
    out = std::strtoll(text, &end, 10);
    return *text && !*end;
}

std::filesystem::path CommandLine::default_content() {
    if (std::filesystem::exists("content/index.json")) return "content";
#ifdef VELMORA_CONTENT_DIR
    return VELMORA_CONTENT_DIR;
#else
    return "content";
#endif
}

bool CommandLine::read_script(const std::string& file, RunnerScript& out) const {
    try {
        out = RunnerScript::read(file);
        return true;
    } catch (const LoadError& e) {
        fail(e.what());
        return false;
    }
}

bool CommandLine::open_trace(const std::string& file, std::FILE*& out) const {
    out = nullptr;
    if (file.empty()) return true;
    if (file == "-") {
        out = stdout;
        return true;
    }
    out = std::fopen(file.c_str(), "w");
    if (!out) fail(file + ": cannot be written: " + std::strerror(errno));
    return out != nullptr;
}

void CommandLine::close_trace(std::FILE* out) {
    // stdout stays open for the rest of the program, so it is only flushed; null, the case of no
    // trace, is ignored.
    if (out == stdout) std::fflush(stdout);
    else if (out) std::fclose(out);
}

}  // namespace velmora
