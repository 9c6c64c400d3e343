#pragma once
#include <string>
#include <vector>

namespace velmora {

// A runner script: one command a line, "T verb args...", '#' starts a comment.
//
//   T press PATH | call PATH Class.op [ARG] | enter ZONE COLLIDER | exit ZONE COLLIDER
//   T hit OBJECT COLLIDER | axis NAME VALUE | key NAME | slide PATH VALUE | type PATH TEXT
struct RunnerCommand {
    double time = 0;
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // words after the verb
    std::string rest;               // the text after PATH, for "type"
};

struct RunnerScript {
    std::string file;
    std::vector<RunnerCommand> commands;  // in time order, lines of the same time in file order

    // Throws LoadError naming the file, "line N" and the cause.
    static RunnerScript parse(const std::string& text, const std::string& file);
    static RunnerScript read(const std::string& file);
};

}  // namespace velmora
