// The runner script parser on any bytes: a script, or a LoadError naming the line. What
// it accepts is sound: finite times in order, a known verb with its count of words,
// finite numbers for axis and slide.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/content/SceneLoader.h"
#include "engine/runner/RunnerScript.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunnerScript script;
    try {
        script = RunnerScript::parse(fuzz::text_of(data, size), "fuzz.txt");
    } catch (const LoadError&) {
        return 0;
    }
    double last = 0;
    for (const auto& c : script.commands) {
        if (!std::isfinite(c.time) || c.time < last || c.args.empty()) std::abort();
        last = c.time;
        if ((c.verb == "axis" || c.verb == "slide") && !std::isfinite(std::strtof(c.args.at(1).c_str(), nullptr)))
            std::abort();
    }
    return 0;
}
