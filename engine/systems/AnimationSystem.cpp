/*
 * Keeps a list of live animators, erasing before adding so that none is listed twice, and advances
 * them in list order.
 */
#include "engine/systems/AnimationSystem.h"

#include <algorithm>

#include "engine/components/Animator.h"

namespace velmora {

void AnimationSystem::component_live(Component& c, bool live) {
    auto* a = dynamic_cast<Animator*>(&c);
    if (!a) return;
    std::erase(animators_, a);
    if (live) animators_.push_back(a);
}

void AnimationSystem::update(double dt) {
    for (Animator* a : animators_) a->advance(dt);
}

}  // namespace velmora
