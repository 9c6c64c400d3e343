#pragma once
#include <string>

#include "engine/runner/RunnerScript.h"

namespace velmora {

class Engine;

// Runs the engine without window, audio or wall clock: frames of `step` seconds, cut
// short to land exactly on the next due sequence step and on each script command.
class Runner {
public:
    Runner(Engine& engine, RunnerScript script = {});

    // Runs until scaled time `until` (or until the game quits).
    void run_until(double until, double step = 1.0 / 60.0);
    // Carries out one command now; returns false (after one error line) if it could not.
    bool execute(const RunnerCommand& c);
    int failed_commands() const { return failed_; }

private:
    bool fail(const RunnerCommand& c, const std::string& cause);

    Engine& engine_;
    RunnerScript script_;
    std::size_t next_ = 0;
    int failed_ = 0;
};

}  // namespace velmora
