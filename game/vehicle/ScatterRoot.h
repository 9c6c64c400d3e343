#pragma once
#include <vector>

#include "engine/content/Registry.h"
#include "engine/scene/Script.h"
#include "game/vehicle/ScatteredObject.h"

namespace velmora::game {

// The root of objects placed by the scattering tool. The tool's records are authoring
// data: the game drops them when the scene starts.
class ScatterRoot : public Script {
public:
    static const char* kind_name() { return "ScatterRoot"; }
    static void describe(ClassBuilder<ScatterRoot>& d);

    std::vector<ScatteredObject> scatteredObjects;

    using Script::start;
    void start() override;
};

}  // namespace velmora::game
