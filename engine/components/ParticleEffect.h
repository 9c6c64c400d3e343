#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/content/Registry.h"

namespace velmora {

// A particle effect at its object: flames, smoke, a burst of stars or a glitter of
// sparks, drawn by the renderer while the component is live (so a cutscene shows it by
// switching its object on). Its clock starts when it goes live, so a burst bursts from
// the moment it is switched on and every `period` seconds after. The quality setting
// draws a share of `count`.
class ParticleEffect : public Component {
public:
    enum class Kind { Fire, Smoke, Burst, Sparkle };

    static const char* kind_name() { return "ParticleEffect"; }
    const char* kind() const override { return kind_name(); }
    static void describe(ClassBuilder<ParticleEffect>& d);

    // Particles at full quality: 1 to kMaxCount (a scene file's other counts are refused).
    struct Count {
        int n = 80;
    };
    static constexpr int kMaxCount = 4000;

    Kind effect = Kind::Fire;
    Count count;
    float size = 0.35f;      // metres across a particle
    float radius = 0.5f;     // metres: how wide the flames stand, how far sparks fly
    float height = 2.5f;     // metres: how high flames and smoke rise
    float period = 1.2f;     // seconds of a particle's life (of a burst's cycle)
    glm::vec4 color{0.0f};   // tint; none (alpha 0): the effect's own colours

    double started() const { return started_; }  // engine time it went live

protected:
    void on_live() override;

private:
    double started_ = 0;
};

}  // namespace velmora
