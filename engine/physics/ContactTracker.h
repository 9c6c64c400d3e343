#pragma once
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace velmora {

struct PhysicsCollider;

// Turns Bullet's contact manifolds into enter and exit events per collider pair.
// A pair starts touching when a contact point reaches zero distance, and keeps touching
// while its manifold still holds points: Bullet keeps a point until the surfaces part by
// its breaking threshold, which gives the hysteresis that stops resting bodies from
// flickering. Manifolds of sleeping bodies are not refreshed, so a pair at rest stays.
class ContactTracker {
public:
    // Appends this step's events, sorted by type, then a, then b.
    void update(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events);
    // Drops every pair with this collider without an event: used when it is disabled,
    // removed, or changes between trigger and solid.
    void forget(const PhysicsCollider& collider);
    void clear() { pairs_.clear(); }

private:
    struct Hit {
        std::uint64_t key;
        PhysicsCollider* a;
        PhysicsCollider* b;
        float distance;
        btVector3 point;
        btVector3 normal;  // from b towards a
    };
    struct Pair {
        std::uint64_t key;
        PhysicsCollider* a;
        PhysicsCollider* b;
    };

    std::vector<Hit> hits_;
    std::vector<Pair> pairs_;  // touching after the last step, sorted by key
    std::vector<Pair> next_;
};

}  // namespace velmora
