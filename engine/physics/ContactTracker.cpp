/*
 * Compares this step's contact points with the pairs that touched after the last one. `update`
 * gathers hits, sorts them by pair key and walks them alongside the sorted `pairs_`: a key found
 * only in the old list exits, a new key at zero distance or less enters, and a shared key carries
 * on silently. Pairs hold raw collider pointers that a later exit reads, so `forget` has to run
 * before a collider is destroyed.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/GlmBullet.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"

namespace velmora {
namespace {

// `index` is the compound child index Bullet records on each contact point.
PhysicsCollider* resolve(const btCollisionObject* object, int index) {
    const auto* tag = static_cast<const PhysicsObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (!tag->body) return nullptr;
    // This list must match the compound's child order, or events would name the wrong collider.
    const auto& children = tag->body->compound_children;
    if (index >= 0 && std::size_t(index) < children.size()) return children[std::size_t(index)];
    // An index outside the list is only unambiguous with a single child; otherwise the contact
    // point is ignored.
    return children.size() == 1 ? children.front() : nullptr;
}

PhysicsEvent make_event(PhysicsEventType type, const PhysicsCollider& a, const PhysicsCollider& b) {
    PhysicsEvent e;
    e.type = type;
    e.a = a.id;
    e.b = b.id;
    e.user_a = a.user_id;
    e.user_b = b.user_id;
    return e;
}

}  // namespace

void ContactTracker::update(btDispatcher& dispatcher, std::vector<PhysicsEvent>& events) {
    hits_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            PhysicsCollider* c0 = resolve(o0, pt.m_index0);
            PhysicsCollider* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!c0->on_moving_body() && !c1->on_moving_body()) continue;
            // The order must not depend on which body Bullet lists first, because the key is built
            // from it: a flipped pair would look like an exit plus an enter.
            bool swap;
            if (c0->trigger && c1->trigger) swap = c1->id < c0->id;
            else if (c0->trigger || c1->trigger) swap = c1->trigger;
            else swap = c1->id < c0->id;
            PhysicsCollider* a = swap ? c1 : c0;
            PhysicsCollider* b = swap ? c0 : c1;
            // Bullet's normal sits on body 1 and points at body 0.
            const btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            // The slot of `a` fills the high half of the key: slots 2 and 5 give
            // 0x0000000200000005.
            hits_.push_back({(std::uint64_t{a->slot} << 32) | b->slot, a, b, float(pt.getDistance()), point, normal});
        }
    }
    // Distance as second criterion puts the deepest point first within each pair, so -0.02 comes
    // before 0.01.
    std::sort(hits_.begin(), hits_.end(), [](const Hit& x, const Hit& y) {
        return std::tie(x.key, x.distance) < std::tie(y.key, y.distance);
    });

    const std::size_t first_event = events.size();
    next_.clear();
    std::size_t p = 0;  // walks pairs_, which is sorted the same way
    // The exit type is read from the colliders now, not remembered from the enter.
    auto emit_exit = [&](const Pair& gone) {
        const bool trigger = gone.a->trigger || gone.b->trigger;
        events.push_back(
            make_event(trigger ? PhysicsEventType::TriggerExit : PhysicsEventType::CollisionExit, *gone.a, *gone.b));
    };
    for (std::size_t h = 0; h < hits_.size();) {
        const Hit& deepest = hits_[h];
        std::size_t end = h + 1;
        while (end < hits_.size() && hits_[end].key == deepest.key) ++end;
        while (p < pairs_.size() && pairs_[p].key < deepest.key) emit_exit(pairs_[p++]);
        // Smaller old keys have just exited, so the next old pair either has this key or a larger
        // one.
        const bool was = p < pairs_.size() && pairs_[p].key == deepest.key;
        if (was) ++p;
        // A first point at distance 0.01 is a near miss and is not recorded, while a pair already
        // touching stays at that same distance.
        if (was || deepest.distance <= 0.0f) {
            next_.push_back({deepest.key, deepest.a, deepest.b});
            if (!was) {
                const bool trigger = deepest.a->trigger || deepest.b->trigger;
                PhysicsEvent e = make_event(
                    trigger ? PhysicsEventType::TriggerEnter : PhysicsEventType::CollisionEnter, *deepest.a, *deepest.b);
                if (!trigger) {
                    e.point = to_glm(deepest.point);
                    e.normal = to_glm(deepest.normal);
                }
                events.push_back(e);
            }
        }
        h = end;
    }
    while (p < pairs_.size()) emit_exit(pairs_[p++]);
    pairs_.swap(next_);

    // The walk ran in slot order, so the new events are sorted here; those the caller already had
    // in the vector keep their places.
    std::sort(events.begin() + std::ptrdiff_t(first_event), events.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
        return std::tie(x.type, x.a, x.b) < std::tie(y.type, y.a, y.b);
    });
}

void ContactTracker::forget(const PhysicsCollider& collider) {
    // Erasing keeps the remaining pairs in order, which the walk in `update` relies on.
    std::erase_if(pairs_, [&](const Pair& pair) { return pair.a == &collider || pair.b == &collider; });
}

}  // namespace velmora
