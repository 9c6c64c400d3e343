#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/content/FieldTraits.h"

namespace velmora::game {

// One placement made by the scattering tool: what was placed where. Authoring data only.
struct ScatteredObject {
    std::string prefab;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static void describe(RecordBuilder<ScatteredObject>& d);
};

}  // namespace velmora::game
