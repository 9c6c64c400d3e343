#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/sequence/Sequence.h"

namespace velmora {

class Component;

// What a component knows of its own kind: the class name, and the timed sequences a
// script can start by name. The registry's full class description extends it.
struct KindInfo {
    std::string name;
    std::map<std::string, std::function<Sequence(Component&)>, std::less<>> sequences;
};

}  // namespace velmora
