#pragma once
#include <functional>

namespace velmora {

class Engine;
class Object;

// Visits every object that is active in the hierarchy, depth first with children in
// order: the current scene's roots, then the objects kept across scene loads. This is
// the order the window draws in, later on top.
void for_each_live_object(Engine& engine, const std::function<void(Object&)>& visit);

}  // namespace velmora
