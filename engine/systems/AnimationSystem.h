#pragma once
#include <vector>

#include "engine/core/System.h"

namespace velmora {

class Animator;

// Plays the clips of every live animator once a frame, in the update phase.
class AnimationSystem : public System {
public:
    void update(double dt) override;
    void component_live(Component& c, bool live) override;

private:
    std::vector<Animator*> animators_;
};

}  // namespace velmora
