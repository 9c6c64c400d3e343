#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/content/Registry.h"

namespace velmora {

class Object;

// One thing a button click (or a slider's first touch) does: call a public operation of
// a script on the target with its argument, or set the target active or inactive.
struct ButtonAction {
    Handle<Object> target;
    std::string target_path;
    const ClassDesc* cls = nullptr;  // for a call
    std::string op;
    OpArg arg;
    std::optional<bool> set_active;
};

// Runs the actions in order. A fault in one ends that action only, with one fault line.
void run_button_actions(const std::vector<ButtonAction>& actions);

}  // namespace velmora
