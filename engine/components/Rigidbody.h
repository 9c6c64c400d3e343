#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A rigid body. Its linear drag is the game's brake (5 holding, 0.01 driving ...);
// changes made by game code are traced as "drag PATH VALUE".
class Rigidbody : public Component {
public:
    static const char* kind_name() { return "Rigidbody"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<Rigidbody>& d);

    float mass = 1.0f;
    float angular_drag = 0.05f;
    bool kinematic = false;
    float drag() const { return drag_; }
    void set_drag(float d);

    glm::vec3 velocity{0.0f};  // kept in step with the physics world

protected:
    void on_live() override;
    void on_dead() override;

private:
    float drag_ = 0.0f;
};

}  // namespace velmora
