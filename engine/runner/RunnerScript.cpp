/*
 * Turns script text into commands sorted by time, ready for the runner to walk from front to back.
 * read() loads the whole file and passes it to parse(), which takes one line at a time and throws
 * at the first bad one, so a faulty script yields no commands at all. Argument counts and numbers
 * are checked here because the runner later uses them unchecked.
 */
#include "engine/runner/RunnerScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/SceneLoader.h"

namespace velmora {

namespace {

struct VerbShape {
    const char* verb;
    int min_args, max_args;  // words after the verb (type: PATH, then the rest of the line)
};
// A new verb needs an entry here and a branch in Runner::execute(), where an unmatched verb is
// taken for a collider event. The counts for "type" are not read, since its branch in parse()
// checks for the path itself.
const VerbShape kVerbs[] = {{"press", 1, 1}, {"call", 2, 3}, {"enter", 2, 2}, {"exit", 2, 2}, {"hit", 2, 2},
                            {"axis", 2, 2},  {"key", 1, 1},  {"slide", 2, 2}, {"type", 1, 1}};

}  // namespace

RunnerScript RunnerScript::parse(const std::string& text, const std::string& file) {
    RunnerScript s;
    s.file = file;
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches the line in the file.
        ++lineno;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string place = "line " + std::to_string(lineno);
        // Comments: '#' at the start of a word. The text of "type" may hold '#', so the
        // comment rule applies only before its text starts.
        std::istringstream words(line);
        std::string tword;
        if (!(words >> tword) || tword[0] == '#') continue;
        char* end = nullptr;
        // The whole word must be a number: "1.5s" stops at the "s" and is refused. The finite test
        // is needed for nan, which is not below zero either.
        double t = std::strtod(tword.c_str(), &end);
        // A time that never falls due (nan, inf) would hold back every later line.
        if (*end || !std::isfinite(t) || t < 0)
            throw LoadError(file, place, "expected a time in seconds, found \"" + tword + "\"");
        RunnerCommand c;
        c.time = t;
        c.line = lineno;
        if (!(words >> c.verb) || c.verb[0] == '#') throw LoadError(file, place, "a command is missing after the time");
        const VerbShape* shape = nullptr;
        for (auto& v : kVerbs)
            if (c.verb == v.verb) shape = &v;
        if (!shape) throw LoadError(file, place, "unknown command \"" + c.verb + "\"");
        if (c.verb == "type") {
            std::string path;
            if (!(words >> path)) throw LoadError(file, place, "type needs a PATH and a TEXT");
            c.args.push_back(path);
            std::string rest;
            // The stream still holds the space after the path, and just that one is dropped. With
            // two spaces before "Hi #1" the text is " Hi #1", its second space and the "#1" kept.
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            c.rest = rest;
        } else {
            std::string w;
            while (words >> w) {
                // Only a word that starts with '#' ends the arguments: "press Menu/Play # go"
                // keeps one argument, while "Item#2" stays whole.
                if (w[0] == '#') break;
                c.args.push_back(w);
            }
            if (int(c.args.size()) < shape->min_args || int(c.args.size()) > shape->max_args)
                throw LoadError(file, place, c.verb + " takes " + std::to_string(shape->min_args) +
                                                 (shape->max_args != shape->min_args ? " or " + std::to_string(shape->max_args) : "") +
                                                 " arguments, found " + std::to_string(c.args.size()));
            if (c.verb == "axis" || c.verb == "slide") {
                char* e2 = nullptr;
                const float v = std::strtof(c.args[1].c_str(), &e2);
                // A number too large for a float, such as 1e99, becomes infinity and is refused
                // here.
                if (*e2 || !std::isfinite(v))
                    throw LoadError(file, place, "expected a finite number, found \"" + c.args[1] + "\"");
            }
            if (c.verb == "call" && c.args[1].find('.') == std::string::npos)
                throw LoadError(file, place, "expected Class.operation, found \"" + c.args[1] + "\"");
        }
        s.commands.push_back(std::move(c));
    }
    // The runner looks only at the next command, so an early one behind a later one would be held
    // up. A stable sort keeps lines of equal time in file order.
    std::stable_sort(s.commands.begin(), s.commands.end(),
                     [](const RunnerCommand& a, const RunnerCommand& b) { return a.time < b.time; });
    return s;
}

RunnerScript RunnerScript::read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file, "", "cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file);
}

}  // namespace velmora
