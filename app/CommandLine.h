#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/runner/RunnerScript.h"

namespace velmora {

// What the game's two programs (the window and the headless runner) share on their
// command lines: reading numbers, reporting a bad argument with the usage, the content
// folder to use, the runner script and the trace file.
class CommandLine {
public:
    CommandLine(std::string program, std::string usage) : program_(std::move(program)), usage_(std::move(usage)) {}

    // Prints "PROGRAM: MESSAGE" and the usage to stderr; returns exit status 2.
    int bad(const std::string& message) const;
    // Prints "PROGRAM: MESSAGE" to stderr; returns exit status 2.
    int fail(const std::string& message) const;
    const std::string& usage() const { return usage_; }

    // The options both programs take.
    struct Common {
        std::string scene, script_file, trace_file;
        bool have_level = false;
        long long level = -1;
    };
    enum class Take { Taken, NotMine, Bad };
    // Takes --content, --scene, --level, --data-dir, --memory-mb, --seed, --script or
    // --trace with its value; Bad when the value is wrong (reported with the usage).
    Take take_common(const std::string& option, const char* value, Engine::Options& opt, Common& c) const;
    // Registers the game's classes, selects the level asked for and names the scene to
    // start with (the content's first unless one was asked for); false when the content
    // cannot say (reported).
    bool prepare(Engine& engine, const Common& c, std::string& scene) const;

    // The whole text must be the number, and a finite one.
    static bool to_double(const char* text, double& out);
    static bool to_long(const char* text, long long& out);

    // "content" in the working folder when it holds a game, else the source tree's.
    static std::filesystem::path default_content();

    // Reads a runner script; false (reported, file and line) when it cannot be read.
    bool read_script(const std::string& file, RunnerScript& out) const;
    // Opens the trace: "-" is stdout, "" none (nullptr, true); false when it cannot be
    // written (reported).
    bool open_trace(const std::string& file, std::FILE*& out) const;
    static void close_trace(std::FILE* out);

private:
    std::string program_, usage_;
};

}  // namespace velmora
